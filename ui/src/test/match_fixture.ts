// Small match records for the views' tests: the viewed player "me" on team
// 100 against "foe" on team 200.
import type { MatchSummary, Participant } from '../api/types';

export function participant(puuid: string, teamId: number, win: boolean, extra: Partial<Participant> = {}): Participant {
  return {
    puuid,
    riotId: `${puuid}#EUW`,
    championId: 1,
    teamId,
    win,
    kills: 1,
    deaths: 1,
    assists: 1,
    cs: 100,
    gold: 8000,
    damage: 10000,
    vision: 10,
    level: 12,
    position: 'MIDDLE',
    items: [1001, 0, 0, 0, 0, 0, 3340],
    spells: [4, 14],
    keystone: 8112,
    subStyle: 8300,
    damageTaken: 9000,
    wardsPlaced: 5,
    wardsKilled: 1,
    controlWards: 1,
    firstBlood: false,
    soloKills: 0,
    earlyTakedowns: 0,
    timeDead: 20,
    objectiveTakedowns: 0,
    turretTakedowns: 0,
    damageObjectives: 0,
    allyHealShield: 0,
    controlWardsBought: 1,
    augments: [],
    ...extra,
  };
}

export function match(id: string, created: number, me: { win: boolean } | null, extra: Partial<MatchSummary> = {}): MatchSummary {
  const players = me ? [participant('me', 100, me.win), participant('foe', 200, !me.win)] : [participant('foe', 200, true)];
  return {
    id,
    queueId: 420,
    created,
    duration: 1800,
    remake: false,
    participants: players,
    full: true,
    teams: [],
    v: 2,
    patch: '15.1',
    ...extra,
  };
}
