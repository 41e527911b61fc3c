import { act, configure, fireEvent, screen, waitFor } from '@testing-library/react';
import { describe, expect, it } from 'vitest';

import type { JobProgress, ProgressRow, RankSnapshot } from '../../../api/types';
import { fake_back_end_per_test } from '../../../test/fake_back_end';
import type { IpcHandler } from '../../../test/fake_ipc';
import { TEST_STATIC, render_in_frame } from '../../../test/frame_fixture';
import { job, progress_rows } from '../../../test/perf_fixture';
import ProgressView from './progress_view';

configure({ asyncUtilTimeout: 10_000 });

const back_end = fake_back_end_per_test();

const emit = (state: JobProgress) => act(() => window.__TARNWICK__?.emit?.('older-update', state));
const DAY = 86_400_000;
const snap = (queue: string, tier: string, division: string, lp: number, day: number): RankSnapshot => ({
  queue,
  tier,
  division,
  lp,
  wins: 20 + day,
  losses: 18,
  recordedAt: Date.UTC(2025, 1, 1) + day * DAY,
});

async function open(handlers: Record<string, IpcHandler>) {
  const ipc = await back_end.start({ get_rank_history: () => ({ snapshots: [] }), ...handlers });
  return { fake: ipc, ...render_in_frame(<ProgressView sd={TEST_STATIC} />) };
}

const chart_names = () => screen.queryAllByRole('img').map((svg) => svg.getAttribute('aria-label'));

describe('the Progress sub-tab', { timeout: 30_000 }, () => {
  it('asks for more games below ten, draws from ten, and loads older games on request', async () => {
    let rows: ProgressRow[] = progress_rows(9);
    let older = job();
    const { fake } = await open({
      get_progress: () => ({ puuid: 'me', rows, older }),
      start_load_older: () => job({ running: true }),
    });
    await screen.findByText('9 of 9 loaded ranked games');
    expect(screen.getByText('Needs 1 more games with a clear lane opponent in this range (9 of 10).')).toBeTruthy();
    expect(screen.getAllByText('Needs 1 more ranked games in this range (9 of 10).')).toHaveLength(6);
    expect(chart_names()).toEqual([]);

    fireEvent.click(screen.getByRole('button', { name: 'Load older games' }));
    await screen.findByText('Finding older games…');
    emit(job({ running: true, total: 2 }));
    emit(job({ running: true, total: 2, done: 1 }));
    expect(screen.getByText('Loading 1 / 2…')).toBeTruthy();
    expect(screen.getByRole('progressbar', { name: 'Older games progress' }).getAttribute('aria-valuenow')).toBe('1');

    rows = progress_rows(11);
    older = job({ total: 2, done: 2, added: 2 });
    emit(older);
    await screen.findByText('11 of 11 loaded ranked games');
    expect(screen.getByText('Added 2 games.')).toBeTruthy();
    expect(fake.count('get_progress')).toBe(2);
    expect(chart_names()).toEqual([
      'Overall VEXA per game, with a 10-game rolling average',
      'CS/min per game with a 10-game rolling average',
      'Vision/min per game with a 10-game rolling average',
      'Damage/min per game with a 10-game rolling average',
      'Deaths per game with a 10-game rolling average',
      'Kill participation per game with a 10-game rolling average',
      'Win rate per game with a 10-game rolling average',
    ]);
    expect(screen.getByText('Lower is better.')).toBeTruthy();
    expect(screen.getByText(/Vertical lines mark patch changes\.$/)).toBeTruthy();

    fireEvent.change(screen.getByRole('combobox', { name: 'VEXA area' }), { target: { value: '2' } });
    expect(chart_names()[0]).toBe('Vision per game, with a 10-game rolling average');
  });

  it('filters by role, champion and range; a role change resets the champion', async () => {
    const rows = progress_rows(30, (i) => ({ role: i < 24 ? 'MIDDLE' : 'TOP' }));
    await open({ get_progress: () => ({ puuid: 'me', rows, older: job({ exhausted: true }) }) });
    await screen.findByText('30 of 30 loaded ranked games');
    expect(screen.getByText('No older ranked games.')).toBeTruthy();
    fireEvent.change(screen.getByRole('combobox', { name: 'Range' }), { target: { value: 'Last 20' } });
    expect(screen.getByText('20 of 30 loaded ranked games')).toBeTruthy();

    const champion = screen.getByRole('combobox', { name: 'Champion' });
    expect([...champion.querySelectorAll('option')].map((o) => o.textContent)).toEqual(['All champions', 'Annie (20)', 'Olaf (10)']);
    fireEvent.change(champion, { target: { value: '2' } });
    expect(screen.getByText('10 of 30 loaded ranked games')).toBeTruthy();
    fireEvent.change(screen.getByRole('combobox', { name: 'Role' }), { target: { value: 'TOP' } });
    expect(screen.getByRole('combobox', { name: 'Champion' })).toHaveProperty('value', '0');
    expect(screen.getByText('6 of 30 loaded ranked games')).toBeTruthy();
  });

  it('draws the recorded rank with its marks; one queue shows no pills', async () => {
    await open({
      get_progress: () => ({ puuid: 'me', rows: [], older: job() }),
      get_rank_history: () => ({
        snapshots: [
          snap('RANKED_FLEX_SR', 'SILVER', 'I', 80, 3),
          snap('RANKED_FLEX_SR', 'GOLD', 'IV', 10, 1),
          snap('RANKED_FLEX_SR', 'GOLD', 'IV', 60, 2),
        ],
      }),
    });
    const chart = await screen.findByRole('img', { name: 'Recorded LP over time' });
    expect(screen.queryByRole('group', { name: 'Queue' })).toBeNull();
    const marks = [...chart.querySelectorAll('.chart-point title')].map((t) => t.textContent);
    expect(marks).toHaveLength(1);
    expect(marks[0]).toMatch(/^Demoted to Silver I · /);
    // The position itself is never shown.
    expect(chart.querySelector('.chart-column title')?.textContent).toMatch(/ · Gold IV 10 LP · 21W 18L$/);
    expect(screen.getByText('Only ranks Tarnwick recorded. ▲ promotion, ▼ demotion.')).toBeTruthy();
  });

  it('explains a single snapshot, offers pills for two queues, and shows failures in place', async () => {
    await open({
      get_progress: () => {
        throw 'Set your Riot ID in Settings first.';
      },
      get_rank_history: () => ({
        snapshots: [snap('RANKED_SOLO_5x5', 'GOLD', 'II', 40, 1), snap('RANKED_FLEX_SR', 'IRON', 'I', 0, 1), snap('RANKED_FLEX_SR', 'BRONZE', 'IV', 0, 2)],
      }),
      start_load_older: () => {
        throw 'SERVER_UNREACHABLE';
      },
    });
    await screen.findByText('Set your Riot ID in Settings first.');
    await screen.findByText(
      'Your rank is recorded each time your profile loads and your rank has changed. The chart appears after the second change (recorded: Gold II 40 LP).',
    );
    fireEvent.click(screen.getByRole('button', { name: 'Ranked Flex' }));
    await screen.findByRole('img', { name: 'Recorded LP over time' });

    fireEvent.click(screen.getByRole('button', { name: 'Load older games' }));
    await screen.findByText("Can't reach the Tarnwick server.");
  });

  it('words an unavailable rank history', async () => {
    await open({
      get_progress: () => ({ puuid: 'me', rows: [], older: job() }),
      get_rank_history: () => {
        throw 'SERVER_UNREACHABLE';
      },
    });
    await screen.findByText("Rank history isn't available right now (Can't reach the Tarnwick server.).");
    await waitFor(() => expect(screen.getByText('0 of 0 loaded ranked games')).toBeTruthy());
  });
});
