// The champion-select view's rules: runes left out in some modes, whom the
// tips count as enemies, the lane opponent, member names, the apply
// preferences and the build report handed to the frame.
import type { Build, ChampSelect, LcuStatus, RankEntry, StaticData, TeamMember } from '../../api/types';
import type { BuildReport } from '../../frame/frame_context';
import { format_tier, win_rate } from '../../shared/format';
import { STORAGE_KEYS, read_json, write_json } from '../../shared/storage';

// ARAM: Mayhem and the mode it runs as have no rune pages to write.
export function no_runes_mode(status: Pick<LcuStatus, 'queueId' | 'gameMode'>): boolean {
  return status.queueId === 2400 || status.gameMode.toUpperCase() === 'KIWI';
}

// Enemies whose pick is more than a hover.
export function tips_enemies(theirTeam: readonly TeamMember[]): number[] {
  return theirTeam.filter((member) => member.championId > 0 && !member.hovering).map((member) => member.championId);
}

export function lane_opponent(theirTeam: readonly TeamMember[], myPosition: string): number | null {
  if (myPosition === '') return null;
  const found = theirTeam.find(
    (member) => member.championId > 0 && !member.hovering && member.position.toLowerCase() === myPosition.toLowerCase(),
  );
  return found?.championId ?? null;
}

export function pick_state(select: ChampSelect): string {
  if (select.locked) return 'Locked in';
  return select.myChampion > 0 ? 'Hovering' : 'Pick a champion';
}

export function member_name(sd: StaticData, member: TeamMember): string {
  if (member.isMe) return 'You';
  if (member.name !== '') return member.name;
  return sd.champions[String(member.championId)]?.name ?? 'Player';
}

export function solo_rank_text(ranks: readonly RankEntry[]): string {
  const solo = ranks.find((entry) => entry.queue === 'RANKED_SOLO_5x5');
  if (!solo) return 'Unranked';
  return `${format_tier(solo.tier, solo.division)} · ${win_rate(solo.wins, solo.losses)}%`;
}

export interface ApplyPrefs {
  spells: boolean;
  items: boolean;
}

export type ApplyContext = 'champselect' | 'swift0' | 'swift1';

// Both on unless stored as exactly false.
export function read_apply_prefs(context: ApplyContext): ApplyPrefs {
  const stored = read_json<Record<string, unknown> | null>(STORAGE_KEYS.apply(context), null, (value): value is Record<string, unknown> =>
    typeof value === 'object' && value !== null,
  );
  return { spells: stored?.spells !== false, items: stored?.items !== false };
}

export function write_apply_prefs(context: ApplyContext, prefs: ApplyPrefs): void {
  write_json(STORAGE_KEYS.apply(context), prefs);
}

export function build_report(build: Build): BuildReport {
  return {
    championId: build.championId,
    lane: build.position,
    mode: build.mode,
    keystone: build.runes?.primary[0] ?? null,
    items: [...(build.core?.ids ?? []), ...(build.boots?.ids ?? []), ...(build.fourth[0]?.ids ?? [])],
  };
}
