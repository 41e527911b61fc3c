// Performance records for the view tests: an index, a report with two
// cards, progress rows and a job record.
import type { JobProgress, PerformanceState, ProgressRow, Report, Vexa } from '../api/types';

const AREA_NAMES = ['Fighting', 'Farming', 'Vision', 'Aggression', 'Survival', 'Teamplay', 'Consistency', 'Composure'];

export function vexa(overall: number, scores: readonly number[] = [70, 45, 60, 55, 40, 65, 50, 52]): Vexa {
  return {
    overall,
    areas: AREA_NAMES.map((name, i) => ({ key: name.toLowerCase(), name, score: scores[i] })),
    games: 24,
    tilt: { dropPct: -9.4, afterLossGames: 8, afterWinGames: 9, text: 'A small dip after losses.' },
    tiltNote: null,
  };
}

export const REPORT: Report = {
  updatedAt: Date.UTC(2025, 0, 2, 15, 30),
  tier: 'GOLD',
  patch: '15.1.1',
  rankedGamesScanned: 60,
  notes: ['3 games could not be loaded.'],
  vexa: vexa(57),
  vexaGames: 24,
  cards: [
    {
      championId: 1,
      role: 'MIDDLE',
      stats: { games: 20, wins: 12, winRate: 0.6, kda: 3.1, dmgMin: 712.4, visionMin: 0.96, csMin: 7.26, goldMin: 431, kp: 0.54, killsPerGame: 6.3 },
      bench: { tier: 'GOLD', winRate: 0.5, kda: 2.5, games: 9000 },
      trend: { recentGames: 10, earlierGames: 10, kda: 12.2, dmgMin: -4.6, visionMin: 0, csMin: null, goldMin: 3, kp: 1, killsPerGame: -20 },
      vexa: vexa(61),
      vexaGames: 14,
    },
    {
      championId: 2,
      role: '',
      stats: { games: 6, wins: 2, winRate: 0.333, kda: 1.8, dmgMin: 500, visionMin: 0.5, csMin: 5, goldMin: 350, kp: 0.4, killsPerGame: 3 },
      bench: null,
      trend: null,
      vexa: null,
      vexaGames: 9,
    },
  ],
};

export function perf_state(over: Partial<PerformanceState> = {}): PerformanceState {
  return { running: false, done: 0, total: 0, report: null, error: null, puuid: 'me', label: '', busyOther: false, ...over };
}

export function job(over: Partial<JobProgress> = {}): JobProgress {
  return { running: false, done: 0, total: 0, error: null, added: 0, exhausted: false, puuid: '', label: '', ...over };
}

const DAY = 86_400_000;

// n games a day apart from 1 Jan 2025, oldest first, all with an index.
export function progress_rows(n: number, over: (i: number) => Partial<ProgressRow> = () => ({})): ProgressRow[] {
  return Array.from({ length: n }, (_, i) => ({
    id: `EUW1_${1000 + i}`,
    created: Date.UTC(2025, 0, 1, 12) + i * DAY,
    patch: i < n / 2 ? '15.1' : '15.2',
    queueId: 420,
    championId: i % 3 === 0 ? 2 : 1,
    role: 'MIDDLE',
    win: i % 2 === 0,
    csMin: 6 + (i % 5) * 0.3,
    visionMin: 0.8 + (i % 4) * 0.1,
    dmgMin: 550 + i * 4,
    deaths: 3 + (i % 4),
    kp: 0.45 + (i % 3) * 0.04,
    vexa: { overall: 45 + (i % 10), areas: [50, 48, 52, 47, 55, 60, 44, 51] },
    ...over(i),
  }));
}
