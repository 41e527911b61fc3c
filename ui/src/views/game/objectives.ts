// The objectives row between the two teams of a game's scoreboard.
import type { MatchSummary, TeamObjectives } from '../../api/types';

export type ObjectiveKey = 'towers' | 'inhibitors' | 'dragons' | 'elder' | 'barons' | 'heralds' | 'grubs' | 'atakhan';

export const OBJECTIVES: readonly { key: ObjectiveKey; name: string }[] = [
  { key: 'towers', name: 'Towers' },
  { key: 'inhibitors', name: 'Inhibitors' },
  { key: 'dragons', name: 'Dragons' },
  { key: 'elder', name: 'Elder Dragons' },
  { key: 'barons', name: 'Barons' },
  { key: 'heralds', name: 'Rift Heralds' },
  { key: 'grubs', name: 'Void Grubs' },
  { key: 'atakhan', name: 'Atakhan' },
];

const ARAM_QUEUES = new Set([450, 720, 2400]);
const ARAM_OBJECTIVES = new Set<ObjectiveKey>(['towers', 'inhibitors']);
// Shown only when someone took one: most games have neither.
const SHOWN_WHEN_TAKEN = new Set<ObjectiveKey>(['elder', 'atakhan']);

export interface ObjectiveCount {
  key: ObjectiveKey;
  name: string;
  mine: number | null;
  theirs: number | null;
}

function team_value(team: TeamObjectives | undefined, key: ObjectiveKey, elder: number | null): number | null {
  if (key === 'elder') return elder;
  if (!team) return null;
  const value = team[key];
  return typeof value === 'number' ? value : null;
}

// elder: the damage answer's counts for teams 100 and 200, null before it
// arrives.
export function shown_objectives(
  summary: MatchSummary,
  myTeam: number,
  elder: readonly number[] | null,
): ObjectiveCount[] {
  const other = myTeam === 100 ? 200 : 100;
  const mine_team = summary.teams.find((team) => team.teamId === myTeam);
  const their_team = summary.teams.find((team) => team.teamId === other);
  const elder_of = (teamId: number) => (elder ? (elder[teamId === 100 ? 0 : 1] ?? null) : null);
  const aram = ARAM_QUEUES.has(summary.queueId);
  const out: ObjectiveCount[] = [];
  for (const { key, name } of OBJECTIVES) {
    if (aram && !ARAM_OBJECTIVES.has(key)) continue;
    const mine = team_value(mine_team, key, elder_of(myTeam));
    const theirs = team_value(their_team, key, elder_of(other));
    if (mine === null && theirs === null) continue;
    if (SHOWN_WHEN_TAKEN.has(key) && (mine ?? 0) + (theirs ?? 0) <= 0) continue;
    out.push({ key, name, mine, theirs });
  }
  return out;
}
