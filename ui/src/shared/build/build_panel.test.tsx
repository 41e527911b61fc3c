import { cleanup, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';

import { BUILD_STATIC, build, group } from '../../test/build_fixture';
import { BuildPanel } from './build_panel';

afterEach(cleanup);

const controls = { onRunes: vi.fn(), onItems: vi.fn(), runeState: null, itemState: null, busy: false };

// The time limit of the other page tests: a whole build panel takes more than
// the five-second default to draw and query on a busy machine.
describe('the build panel', { timeout: 30_000 }, () => {
  it('shows the statistics, runes, skills and matchups of a build', () => {
    render(<BuildPanel sd={BUILD_STATIC} build={build()} />);
    for (const text of ['Tier 1', 'Rank #4', '52.1% win', '8.0% pick', '3.0% ban', `${(12345).toLocaleString()} games`]) {
      expect(screen.getByText(text)).toBeTruthy();
    }
    expect(screen.getByText('Adaptive Force · Adaptive Force · Health')).toBeTruthy();
    expect(screen.getByText('53.0% WR · 40.0% pick')).toBeTruthy();
    expect(screen.getByText('Max Q › W › E')).toBeTruthy();
    const cells = (skill: string) =>
      [...screen.getByRole('rowheader', { name: skill }).parentElement!.querySelectorAll('td')].map((cell) => cell.textContent);
    expect(cells('Q')).toEqual(['1', '', '', '4', '5', '']);
    expect(cells('R')).toEqual(['', '', '', '', '', '6']);
    expect(screen.getByText('Zed · 46.0%')).toBeTruthy();
    expect(screen.getByText('–')).toBeTruthy(); // nothing it is good against
  });

  it('without runes says so and offers no rune import; options past the third never show', () => {
    render(
      <BuildPanel
        sd={BUILD_STATIC}
        build={build({ runes: null, fourth: [group([1]), group([2]), group([3]), group([4])], weakAgainst: [], note: 'few games' })}
        controls={controls}
      />,
    );
    expect(screen.getByText('No rune data.')).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'Import runes' })).toBeNull();
    expect(screen.getByRole('button', { name: 'Import item set' })).toBeTruthy();
    const fourth = screen.getByText('4th').parentElement as HTMLElement;
    expect(fourth.querySelectorAll('.item-option')).toHaveLength(3);
    expect(screen.getByText('Not enough matchup data for counters in this mode.')).toBeTruthy();
  });

  it('shows only the parts asked for, and no statistics for groups the page made', () => {
    render(<BuildPanel sd={BUILD_STATIC} build={build({ core: group([6655], -1) })} parts={['items']} />);
    expect(screen.queryByText('Runes')).toBeNull();
    expect(screen.queryByText(/win$/)).toBeNull();
    const core = screen.getByText('Core').parentElement as HTMLElement;
    expect(core.textContent).toBe('Core');
  });
});
