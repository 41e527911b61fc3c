// Riot and Data Dragon documents for the fake service, built from the
// fixtures the C++ tests already feed the back end (tests/fixtures/riot,
// core/tests/fixtures): the ten players of the core match fixture, a history
// of their games (each a fixture match under its own id and time: ranked
// games, flex games, a remake and an ARAM game), timelines, profile
// documents, a name search, the static data files and plain PNG images.
import { readFileSync } from 'node:fs';
import { dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { deflateSync } from 'node:zlib';

const REPO = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const fixture = (path) => JSON.parse(readFileSync(resolve(REPO, path), 'utf8'));
const copy = (value) => structuredClone(value);

export const DATA_VERSION = '14.23.1';
const PROFILE_FIXTURE_PUUID = fixture('tests/fixtures/riot/account_by_puuid.json').puuid;
const GAME_GAP_MS = 3 * 60 * 60 * 1000;
const GAME_COUNT = 26; // more than a page of 20, so the list offers more

// The roster, as the match fixture names them.
const BASE_MATCH = fixture('core/tests/fixtures/match.json');
export const PLAYERS = BASE_MATCH.info.participants.map((p, index) => ({
  puuid: p.puuid,
  gameName: p.riotIdGameName,
  tagLine: p.riotIdTagline,
  championId: p.championId,
  iconId: 4000 + index,
  level: 120 + 17 * index,
}));

export const player_named = (riot_id) =>
  PLAYERS.find((p) => `${p.gameName}#${p.tagLine}`.toLowerCase() === riot_id.toLowerCase()) ?? null;

// What each game of the history (newest first) is made from: the match
// fixture as a ranked game, the remake fixture, the match as an ARAM game,
// then ranked and flex games, every third one lost.
function history_kind(index) {
  if (index === 1) return 'remake';
  if (index === 2) return 'aram';
  return index % 4 === 3 ? 'flex' : 'ranked';
}

function set_result(info, blue_wins) {
  for (const p of info.participants) p.win = (p.teamId === 100) === blue_wins;
  for (const team of info.teams) team.win = (team.teamId === 100) === blue_wins;
}

function as_aram(info) {
  info.queueId = 450;
  info.gameMode = 'ARAM';
  info.mapId = 12;
  for (const p of info.participants) {
    p.teamPosition = '';
    p.individualPosition = 'Invalid';
    p.lane = 'NONE';
    p.role = 'SOLO';
  }
  for (const team of info.teams) {
    for (const name of ['atakhan', 'baron', 'dragon', 'horde', 'riftHerald']) team.objectives[name] = { first: false, kills: 0 };
  }
}

// A small seeded random source (mulberry32), so a varied world is the same
// on every run.
function seeded(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const OLDER_PATCH = '14.22.612.4100';
const VARIED_FIELDS = ['kills', 'deaths', 'assists', 'totalMinionsKilled', 'goldEarned', 'totalDamageDealtToChampions', 'visionScore'];

// Every player's line moved by up to ±35%, so charts over these games are
// not flat lines.
function vary(info, random) {
  for (const p of info.participants) {
    for (const field of VARIED_FIELDS) p[field] = Math.max(0, Math.round(p[field] * (0.65 + 0.7 * random())));
  }
}

// A match document of `kind` under `id`, created at `created`.
export function match_document(id, kind, created, blue_wins = true) {
  const doc = copy(kind === 'remake' ? fixture('core/tests/fixtures/match_remake.json') : BASE_MATCH);
  const info = doc.info;
  doc.metadata.matchId = id;
  info.gameId = Number(id.slice(id.lastIndexOf('_') + 1));
  info.platformId = id.slice(0, id.lastIndexOf('_'));
  const start = created + 55_000;
  info.gameCreation = created;
  info.gameStartTimestamp = start;
  info.gameEndTimestamp = start + info.gameDuration * 1000;
  if (kind === 'flex') info.queueId = 440;
  if (kind === 'aram') as_aram(info);
  if (kind !== 'remake') set_result(info, blue_wins);
  return doc;
}

export function timeline_document(id) {
  const doc = copy(fixture('core/tests/fixtures/timeline.json'));
  doc.metadata.matchId = id;
  doc.info.gameId = Number(id.slice(id.lastIndexOf('_') + 1));
  return doc;
}

/**
 * The Riot side of the fake service for one platform ("NA1"): every player
 * of the roster shares one history of `count` games. A varied world draws
 * each game's lines from a seeded random source and plays its older half on
 * the patch before.
 */
export function riot_world({ platform = 'NA1', now = Date.now(), count = GAME_COUNT, varied = false, seed = 7 } = {}) {
  const matches = new Map();
  const history = [];
  const random = seeded(seed);
  for (let index = 0; index < count; index++) {
    const id = `${platform}_${7200000000 + count - index}`;
    const kind = history_kind(index);
    const created = now - (index + 1) * GAME_GAP_MS;
    const doc = match_document(id, kind, created, index % 3 !== 2);
    if (varied && kind !== 'remake') {
      vary(doc.info, random);
      if (index >= count / 2) doc.info.gameVersion = OLDER_PATCH;
    }
    matches.set(id, doc);
    history.push(id);
  }
  return { platform, matches, history };
}

// The page of ids Riot lists for a player: newest first, one queue or all,
// and with an end time only the games created before it.
export function id_page(world, puuid, search) {
  if (!PLAYERS.some((p) => p.puuid === puuid)) return [];
  const queue = search.get('queue');
  const end = search.get('endTime');
  const listed = world.history.filter((id) => {
    const info = world.matches.get(id).info;
    return (queue === null || info.queueId === Number(queue)) && (end === null || info.gameCreation < Number(end) * 1000);
  });
  const start = Number(search.get('start') ?? 0);
  return listed.slice(start, start + Number(search.get('count') ?? 20));
}

const APEX = ['CHALLENGER', 'GRANDMASTER', 'MASTER'];
const SOLO_TIERS = [...APEX, 'DIAMOND', 'EMERALD', 'PLATINUM', 'GOLD', 'SILVER', 'BRONZE', 'IRON'];

// A profile fixture document with the player put in.
export function profile_document(name, player) {
  const text = readFileSync(resolve(REPO, 'tests/fixtures/riot', name), 'utf8').replaceAll(PROFILE_FIXTURE_PUUID, player.puuid);
  const doc = JSON.parse(text);
  if (name === 'account_by_puuid.json') return { ...doc, gameName: player.gameName, tagLine: player.tagLine };
  if (name === 'summoner_by_puuid.json') return { ...doc, profileIconId: player.iconId, summonerLevel: player.level };
  // Each player holds another solo tier, so rank badges differ.
  if (name === 'league_entries.json') {
    const tier = SOLO_TIERS[PLAYERS.indexOf(player) % SOLO_TIERS.length];
    return doc.map((e) => (e.queueType === 'RANKED_SOLO_5x5' ? { ...e, tier, rank: APEX.includes(tier) ? 'I' : 'III' } : e));
  }
  // The masteries name champions that the static data knows.
  if (name === 'mastery_top.json') return doc.map((m, i) => ({ ...m, championId: PLAYERS[(i * 3) % PLAYERS.length].championId }));
  return doc;
}

// The service's name search: roster players whose name starts with the text.
export function name_search(query) {
  const text = query.trim().toLowerCase();
  const results = PLAYERS.filter((p) => text.length > 0 && p.gameName.toLowerCase().startsWith(text)).map((p, i) => ({
    gameName: p.gameName,
    tagLine: p.tagLine,
    iconId: p.iconId,
    level: p.level,
    tier: i % 2 === 0 ? 'DIAMOND' : 'PLATINUM',
    division: 1 + (i % 4),
    lp: 40 + i,
  }));
  return { results, ok: true };
}

// The four data files of the static data. The champion file gains the
// roster champions the fixture lacks, drawn like its others.
export function data_file(name) {
  const doc = fixture(`core/tests/fixtures/${name}`);
  if (name !== 'champion.json') return doc;
  const extra = { Darius: 122, Khazix: 121, Syndra: 134, Caitlyn: 51, Leona: 89 };
  const names = { Khazix: "Kha'Zix" };
  for (const [key, id] of Object.entries(extra)) {
    doc.data[key] = {
      ...copy(doc.data.Thresh),
      id: key,
      key: String(id),
      name: names[key] ?? key,
      title: '',
      blurb: '',
      image: { ...doc.data.Thresh.image, full: `${key}.png` },
    };
  }
  return doc;
}

// A champion's own document, with its four spells and passive.
export function champion_document(key) {
  const slots = ['Q', 'W', 'E', 'R'];
  return {
    type: 'champion',
    version: DATA_VERSION,
    data: {
      [key]: {
        id: key,
        spells: slots.map((slot) => ({ id: `${key}${slot}`, name: `${key} ${slot}`, image: { full: `${key}${slot}.png` } })),
        passive: { name: `${key} passive`, image: { full: `${key}_P.png` } },
      },
    },
  };
}

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xffffffff;
  for (const byte of bytes) c = CRC_TABLE[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function png_chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'ascii');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, crc]);
}

// A square PNG of one colour, its shade taken from the path, so icons differ.
export function plain_png(path, size = 32) {
  let hash = 0;
  for (const c of path) hash = (hash * 31 + c.charCodeAt(0)) >>> 0;
  const rgb = [64 + (hash & 0x7f), 64 + ((hash >> 7) & 0x7f), 96 + ((hash >> 14) & 0x7f)];
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header.set([8, 2, 0, 0, 0], 8); // 8-bit RGB
  const row = Buffer.from([0, ...Array.from({ length: size }, () => rgb).flat()]);
  const pixels = deflateSync(Buffer.concat(Array.from({ length: size }, () => row)));
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    png_chunk('IHDR', header),
    png_chunk('IDAT', pixels),
    png_chunk('IEND', Buffer.alloc(0)),
  ]);
}

const NOT_FOUND = [404, { status: { status_code: 404, message: 'Data not found' } }];

/**
 * Answers a Riot request of the pass-through ("/riot/{route}{path}", given
 * without the route) from `world`: [status, body], or null for a path this
 * world does not serve. Ids in `unpublished` are not published yet: their
 * match and timeline answer 404, as Riot does in the minutes after a game.
 */
export function answer_riot(world, path, search, unpublished = []) {
  let found;
  const player = (puuid) => PLAYERS.find((p) => p.puuid === puuid);
  if ((found = path.match(/^\/riot\/account\/v1\/accounts\/by-puuid\/([^/]+)$/))) {
    return player(found[1]) ? [200, profile_document('account_by_puuid.json', player(found[1]))] : NOT_FOUND;
  }
  if ((found = path.match(/^\/lol\/summoner\/v4\/summoners\/by-puuid\/([^/]+)$/))) {
    return player(found[1]) ? [200, profile_document('summoner_by_puuid.json', player(found[1]))] : NOT_FOUND;
  }
  if ((found = path.match(/^\/lol\/league\/v4\/entries\/by-puuid\/([^/]+)$/))) {
    return [200, player(found[1]) ? profile_document('league_entries.json', player(found[1])) : []];
  }
  if ((found = path.match(/^\/lol\/champion-mastery\/v4\/champion-masteries\/by-puuid\/([^/]+)\/top$/))) {
    return [200, player(found[1]) ? profile_document('mastery_top.json', player(found[1])) : []];
  }
  if ((found = path.match(/^\/lol\/champion-mastery\/v4\/scores\/by-puuid\/([^/]+)$/))) {
    return [200, player(found[1]) ? 412 : 0];
  }
  if ((found = path.match(/^\/lol\/match\/v5\/matches\/by-puuid\/([^/]+)\/ids$/))) {
    return [200, id_page(world, found[1], search)];
  }
  if ((found = path.match(/^\/lol\/match\/v5\/matches\/([A-Z0-9]+_\d+)(\/timeline)?$/))) {
    const match = world.matches.get(found[1]);
    if (!match || unpublished.includes(found[1])) return NOT_FOUND;
    return [200, found[2] ? timeline_document(found[1]) : match];
  }
  if (path.startsWith('/lol/spectator/v5/active-games/by-summoner/')) return NOT_FOUND;
  return null;
}
