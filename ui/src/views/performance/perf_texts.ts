// The Performance overview's sentences and change figures.
import type { PerformanceState, Report } from '../../api/types';

// Whose performance it is: "Your"/"your" for the signed-in player, else
// "{name}'s"/"their".
export interface Who {
  signedIn: boolean;
  title: string;
  possessive: string;
}

export function who_for(label: string | null): Who {
  if (label === null) return { signedIn: true, title: 'Your', possessive: 'your' };
  return { signedIn: false, title: `${label.split('#')[0]}'s`, possessive: 'their' };
}

const capitalised = (word: string) => word.charAt(0).toUpperCase() + word.slice(1).toLowerCase();

export function updated_line(report: Report): string {
  const when = new Date(report.updatedAt).toLocaleString();
  const tier = report.tier ? ` · compared with ${capitalised(report.tier)}` : '';
  return `Last updated ${when} · ${report.rankedGamesScanned} ranked games · patch ${report.patch}${tier}`;
}

export function running_line(state: PerformanceState, who: Who): string {
  if (state.total === 0) return `Finding ${who.possessive} ranked games…`;
  const averages = state.done === state.total ? ' · fetching rank averages…' : '';
  return `Loading games ${state.done} / ${state.total}${averages}`;
}

export const INDEX_NEEDS = 15;
export const CARD_INDEX_NEEDS = 10;

export function index_locked_text(vexaGames: number, who: Who): string {
  const lead = who.signedIn
    ? `Play ${Math.max(1, INDEX_NEEDS - vexaGames)} more ranked games to unlock. `
    : 'Not unlocked yet. ';
  const have = who.signedIn ? 'you have' : 'they have';
  return `${lead}${who.title} VEXA needs ${INDEX_NEEDS} ranked games with a clear lane opponent (${have} ${vexaGames}).`;
}

export function card_locked_text(vexaGames: number, who: Who): string {
  const verb = who.signedIn ? 'play' : 'needs';
  return `VEXA: ${verb} ${Math.max(1, CARD_INDEX_NEEDS - vexaGames)} more ranked games to unlock`;
}

export function tilt_line(dropPct: number, text: string): string {
  const sign = dropPct >= 0 ? '+' : '−';
  return `After a loss: ${sign}${Math.round(Math.abs(dropPct))}% · ${text}`;
}

// A change in percent, rounded, with its colour class; "–" when there is none.
export interface Change {
  text: string;
  tone: 'teal' | 'coral' | 'muted';
}

const NONE: Change = { text: '–', tone: 'muted' };

function tone_of(n: number): Change['tone'] {
  return n > 0 ? 'teal' : n < 0 ? 'coral' : 'muted';
}

// "+12%" / "-4%".
export function plain_change(value: number | null): Change {
  if (value === null || !Number.isFinite(value)) return NONE;
  const n = Math.round(value);
  return { text: `${n > 0 ? '+' : ''}${n}%`, tone: tone_of(n) };
}

// "↑12%" / "↓4%" / "0%".
export function arrow_change(value: number | null): Change {
  if (value === null || !Number.isFinite(value)) return NONE;
  const n = Math.round(value);
  const arrow = n > 0 ? '↑' : n < 0 ? '↓' : '';
  return { text: `${arrow}${Math.abs(n)}%`, tone: tone_of(n) };
}

// How far a value is above or below op.gg's average, in percent.
export function bench_change(value: number, bench: number): number | null {
  return bench > 0 ? ((value - bench) / bench) * 100 : null;
}

export const whole_percent = (fraction: number) => `${Math.round(fraction * 100)}%`;
