// The recorded rank as a line: one height per snapshot, marks where the
// division changed, ticks at the divisions around it.
import type { RankSnapshot } from '../../../api/types';
import type { ChartPoint, ChartTick } from '../../../shared/charts/line_chart';
import { format_tier } from '../../../shared/format';
import { RANKED_QUEUES } from '../../../shared/tables';

const TIERS = ['IRON', 'BRONZE', 'SILVER', 'GOLD', 'PLATINUM', 'EMERALD', 'DIAMOND'];
const DIVISIONS = ['IV', 'III', 'II', 'I'];
const APEX_STEPS: Readonly<Record<string, number>> = { MASTER: 28, GRANDMASTER: 29, CHALLENGER: 30 };
export const MASTER_FLOOR = 2800;

const index_in = (list: readonly string[], value: string) => Math.max(0, list.indexOf(value.toUpperCase()));

export function rank_position(s: RankSnapshot): number {
  if (s.tier.toUpperCase() in APEX_STEPS) return MASTER_FLOOR + s.lp;
  return 400 * index_in(TIERS, s.tier) + 100 * index_in(DIVISIONS, s.division) + Math.min(100, s.lp);
}

export function rank_step(s: RankSnapshot): number {
  const apex = APEX_STEPS[s.tier.toUpperCase()];
  return apex ?? 4 * index_in(TIERS, s.tier) + index_in(DIVISIONS, s.division);
}

// The queues shown that have snapshots, in the page's order.
export function queues_present(snapshots: readonly RankSnapshot[]) {
  return RANKED_QUEUES.filter((queue) => snapshots.some((s) => s.queue === queue.value));
}

// One queue's snapshots in the order they were recorded, whatever order the
// service listed them in.
export function queue_snapshots(snapshots: readonly RankSnapshot[], queue: string): RankSnapshot[] {
  return snapshots.filter((s) => s.queue === queue).sort((a, b) => a.recordedAt - b.recordedAt);
}

export const short_date = (ms: number) => new Date(ms).toLocaleDateString(undefined, { month: 'short', day: 'numeric' });

export function rank_marks(ordered: readonly RankSnapshot[]): ChartPoint[] {
  const marks: ChartPoint[] = [];
  for (let i = 1; i < ordered.length; i++) {
    const before = rank_step(ordered[i - 1]);
    const now = rank_step(ordered[i]);
    if (before === now) continue;
    const up = now > before;
    const s = ordered[i];
    marks.push({
      index: i,
      y: rank_position(s),
      colour: up ? '#58D6D0' : '#FF9A76',
      up,
      label: `${up ? 'Promoted' : 'Demoted'} to ${format_tier(s.tier, s.division)} · ${new Date(s.recordedAt).toLocaleDateString()}`,
    });
  }
  return marks;
}

// "Gol II" for GOLD II.
export function tick_label(tier: string, division: string): string {
  return `${tier.charAt(0)}${tier.slice(1, 3).toLowerCase()} ${division}`;
}

// Every division between min - 100 and max + 50 (and Master when reached),
// thinned to about five.
export function rank_ticks(min: number, max: number): ChartTick[] {
  const all: ChartTick[] = [];
  TIERS.forEach((tier, t) =>
    DIVISIONS.forEach((division, d) => {
      const value = 400 * t + 100 * d;
      if (value >= min - 100 && value <= max + 50) all.push({ value, label: tick_label(tier, division) });
    }),
  );
  if (max >= MASTER_FLOOR) all.push({ value: MASTER_FLOOR, label: 'Master' });
  if (all.length <= 5) return all;
  const every = Math.ceil(all.length / 5);
  return all.filter((_, index) => index % every === 0);
}

export function rank_tip(s: RankSnapshot): string {
  const when = new Date(s.recordedAt).toLocaleString();
  return `${when} · ${format_tier(s.tier, s.division)} ${s.lp} LP · ${s.wins}W ${s.losses}L`;
}
