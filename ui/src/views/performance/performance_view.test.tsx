import { act, configure, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { describe, expect, it } from 'vitest';

import type { PerformanceState } from '../../api/types';
import { fake_back_end_per_test } from '../../test/fake_back_end';
import type { IpcHandler } from '../../test/fake_ipc';
import { render_in_frame, test_frame } from '../../test/frame_fixture';
import { REPORT, perf_state, progress_rows, job } from '../../test/perf_fixture';
import PerformanceView from './performance_view';

configure({ asyncUtilTimeout: 10_000 });

const back_end = fake_back_end_per_test();

const emit = (state: PerformanceState) => act(() => window.__TARNWICK__?.emit?.('perf-update', state));
const BOB = { platform: 'euw1', puuid: 'bob', label: 'Bob#EUW' };

async function open(handlers: Record<string, IpcHandler>, frame = test_frame()) {
  const ipc = await back_end.start(handlers);
  return { fake: ipc, ...render_in_frame(<PerformanceView />, frame) };
}

describe('the Performance overview', { timeout: 30_000 }, () => {
  it('follows a refresh from no results to the finished report', async () => {
    const { fake } = await open({
      get_performance_state: () => perf_state(),
      start_performance_refresh: () => perf_state({ running: true }),
    });
    await screen.findByText(/^No results yet\. Press Refresh to analyse your last 100 ranked games/);
    fireEvent.click(screen.getByRole('button', { name: 'Refresh' }));
    await screen.findByText('Finding your ranked games…');
    expect(fake.calls.find((c) => c.command === 'start_performance_refresh')?.args).toEqual({ player: null });
    expect(screen.getByRole('button', { name: 'Refreshing…' })).toHaveProperty('disabled', true);
    expect(screen.getByRole('progressbar').getAttribute('aria-valuenow')).toBeNull();

    // Another player's events are not shown.
    emit(perf_state({ running: true, done: 9, total: 9, puuid: 'bob', label: 'Bob#EUW' }));
    emit(perf_state({ running: true, done: 3, total: 40, report: { ...REPORT, cards: [] } }));
    expect(screen.getByText('Loading games 3 / 40')).toBeTruthy();
    expect(screen.getByRole('progressbar').getAttribute('aria-valuenow')).toBe('3');
    expect(screen.queryByText('3 games could not be loaded.')).toBeNull(); // notes wait for the end
    expect(screen.queryByText(/^No champion has 5 or more/)).toBeNull();

    emit(perf_state({ running: true, done: 40, total: 40, report: REPORT }));
    expect(screen.getByText('Loading games 40 / 40 · fetching rank averages…')).toBeTruthy();
    emit(perf_state({ report: REPORT }));
    await screen.findByText(/^Last updated .* · 60 ranked games · patch 15\.1\.1 · compared with Gold$/);
    expect(screen.queryByRole('progressbar')).toBeNull();
    expect(screen.getByText('3 games could not be loaded.')).toBeTruthy();
    expect(screen.getByRole('img', { name: /^Your VEXA 57\. Fighting 70, Farming 45/ })).toBeTruthy();
    expect(screen.getByText('Strongest: Fighting (70) · Teamplay (65) · Weakest: Survival (40)')).toBeTruthy();
    expect(screen.getByText('After a loss: −9% · A small dip after losses.')).toBeTruthy();
  });

  it('draws the cards: bench, stats with trend arrows, a locked index, and opening with the keyboard', async () => {
    await open({ get_performance_state: () => perf_state({ report: REPORT }) });
    const [annie, olaf] = await screen.findAllByRole('button', { expanded: false });
    expect(within(annie).getByText('Mid · based on 20 games (12W 8L)')).toBeTruthy();
    expect(within(annie).getByText('vs. Gold Annie mid (op.gg)')).toBeTruthy();
    expect(within(annie).getByText('60% vs 50%').textContent).toBe('60% vs 50% +20%');
    expect(within(annie).getByText('KDA', { selector: '.perf-card-bench span' }).nextSibling?.textContent).toBe('3.10 vs 2.50 +24%');
    expect(within(annie).getByText('Damage/min').nextSibling?.textContent).toBe('712 ↓5%');
    expect(within(annie).getByText('CS/min').nextSibling?.textContent).toBe('7.3 –');
    expect(within(annie).getByText('Trend: your last 10 games vs the 10 before them.')).toBeTruthy();

    // Without a trend there is no KDA row and no arrow.
    expect(within(olaf).queryByText('KDA')).toBeNull();
    expect(within(olaf).getByText('Vision/min').nextSibling?.textContent).toBe('0.50');
    expect(within(olaf).getByText('Any role · based on 6 games (2W 4L)')).toBeTruthy();
    expect(within(olaf).getByText('VEXA: play 1 more ranked games to unlock')).toBeTruthy();
    expect(within(olaf).getByText('No op.gg Gold average for this role. Win rate 33%, KDA 1.80.')).toBeTruthy();
    expect(within(olaf).getByText('Trend appears with 15+ games (10 recent + 5 earlier).')).toBeTruthy();

    fireEvent.keyDown(annie, { key: 'Enter' });
    expect(annie.getAttribute('aria-expanded')).toBe('true');
    expect(within(annie).getByText('Your VEXA on Annie')).toBeTruthy();
    fireEvent.keyDown(olaf, { key: ' ' }); // one card open at a time
    expect(annie.getAttribute('aria-expanded')).toBe('false');
    expect(olaf.getAttribute('aria-expanded')).toBe('true');
    fireEvent.click(olaf);
    expect(olaf.getAttribute('aria-expanded')).toBe('false');
  });

  it('holds Refresh back while another player refreshes, until that refresh ends', async () => {
    let busy = true;
    const { fake } = await open({
      get_performance_state: () => perf_state({ busyOther: busy, label: 'Bob#EUW', report: { ...REPORT, vexa: null, vexaGames: 12, cards: [] } }),
    });
    await screen.findByText("A refresh for Bob#EUW is still running. Refresh is available when it's done.");
    expect(screen.getByRole('button', { name: 'Refresh' })).toHaveProperty('disabled', true);
    expect(
      screen.getByText('Play 3 more ranked games to unlock. Your VEXA needs 15 ranked games with a clear lane opponent (you have 12).'),
    ).toBeTruthy();
    expect(screen.getByText('No champion has 5 or more ranked games in your last 60.')).toBeTruthy();

    busy = false;
    emit(perf_state({ puuid: 'bob', label: 'Bob#EUW', report: REPORT }));
    await waitFor(() => expect(screen.getByRole('button', { name: 'Refresh' })).toHaveProperty('disabled', false));
    expect(fake.count('get_performance_state')).toBe(2);
    expect(screen.queryByText(/is still running/)).toBeNull();
  });

  it("shows another player's overview only, words it for them, and keeps the stored sub-tab", async () => {
    window.localStorage.setItem('tarnwick.perf.tab', 'compare');
    const frame = test_frame({ perfPlayer: BOB });
    const { fake } = await open(
      {
        get_performance_state: () => perf_state({ puuid: 'bob', report: { ...REPORT, vexa: null, vexaGames: 4 } }),
        start_performance_refresh: () => {
          throw 'A Performance refresh for your account is still running. Try again when it\'s done.';
        },
      },
      frame,
    );
    await screen.findByText("Not unlocked yet. Bob's VEXA needs 15 ranked games with a clear lane opponent (they have 4).");
    expect(screen.getByRole('heading', { name: 'Performance · Bob#EUW' })).toBeTruthy();
    expect(screen.queryByRole('tablist')).toBeNull();
    expect(screen.getAllByText('VEXA: needs 1 more ranked games to unlock')).toHaveLength(1);
    expect(fake.calls[0].args).toEqual({ player: BOB });

    fireEvent.click(screen.getByRole('button', { name: 'Refresh' }));
    await screen.findByText("A Performance refresh for your account is still running. Try again when it's done.");
    expect(screen.getByText(/^Last updated/)).toBeTruthy(); // the last state stays

    fireEvent.click(screen.getByRole('button', { name: 'Back to my performance' }));
    expect(frame.setPerfPlayer).toHaveBeenCalledWith(null);
    expect(window.localStorage.getItem('tarnwick.perf.tab')).toBe('compare');
  });

  it('opens the stored sub-tab and moves between sub-tabs with the arrow keys', async () => {
    window.localStorage.setItem('tarnwick.perf.tab', 'progress');
    const { fake } = await open({
      get_performance_state: () => {
        throw 'SERVER_UNREACHABLE';
      },
      get_progress: () => ({ puuid: 'me', rows: progress_rows(3), older: job() }),
      get_rank_history: () => ({ snapshots: [] }),
      compare_friends: () => ({ friends: [] }),
      compare_opt_in: () => ({ on: false }),
      compare_state: () => job(),
    });
    const progress = screen.getByRole('tab', { name: 'Progress' });
    expect(progress.getAttribute('aria-selected')).toBe('true');
    await screen.findByText('3 of 3 loaded ranked games');
    expect(screen.queryByRole('button', { name: 'Refresh' })).toBeNull(); // Refresh belongs to the overview

    progress.focus();
    fireEvent.keyDown(progress, { key: 'ArrowRight' });
    expect(screen.getByRole('tab', { name: 'Compare' }).getAttribute('aria-selected')).toBe('true');
    expect(document.activeElement).toBe(screen.getByRole('tab', { name: 'Compare' }));
    expect(window.localStorage.getItem('tarnwick.perf.tab')).toBe('compare');
    await waitFor(() => expect(fake.count('compare_state')).toBe(1));

    fireEvent.keyDown(screen.getByRole('tab', { name: 'Compare' }), { key: 'ArrowRight' }); // wraps round
    expect(screen.getByRole('tab', { name: 'Overview' }).getAttribute('aria-selected')).toBe('true');
    await screen.findByText("Can't reach the Tarnwick server.");
    expect(screen.getByRole('button', { name: 'Refresh' })).toHaveProperty('disabled', true);
  });
});
