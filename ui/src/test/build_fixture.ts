// A small op.gg build and the static data it names, for the build views' tests.
import type { Build, ItemGroup, StaticData } from '../api/types';

export const BUILD_STATIC: StaticData = {
  version: '15.1.1',
  champions: {
    '103': { id: 'Ahri', name: 'Ahri' },
    '145': { id: 'Kaisa', name: "Kai'Sa" },
    '238': { id: 'Zed', name: 'Zed' },
    '86': { id: 'Garen', name: 'Garen' },
    '99': { id: 'Lux', name: 'Lux' },
  },
  items: { '1056': "Doran's Ring", '3020': "Sorcerer's Shoes", '6655': "Luden's Companion", '3089': "Rabadon's Deathcap", '1052': 'Amplifying Tome' },
  spells: { '4': { id: 'SummonerFlash', name: 'Flash' }, '14': { id: 'SummonerDot', name: 'Ignite' } },
  runes: { '8112': { name: 'Electrocute', icon: 'e.png' }, '8100': { name: 'Domination', icon: 'd.png' } },
  trees: [],
  champion_tags: {},
  item_info: {
    '1052': { tags: [], gold: 400, from: [], desc: 'Ability Power' },
    '6655': { tags: [], gold: 2900, from: [1052], desc: 'Burst' },
    '3089': { tags: [], gold: 3600, from: [1052], desc: 'More power' },
  },
};

export const group = (ids: number[], games = 100): ItemGroup => ({ ids, winRate: 0.52, pickRate: 0.3, games });

export function build(overrides: Partial<Build> = {}): Build {
  return {
    championId: 103,
    position: 'mid',
    mode: 'ranked',
    tier: 1,
    rank: 4,
    winRate: 0.521,
    pickRate: 0.08,
    banRate: 0.03,
    games: 12345,
    runes: {
      primaryStyle: 8100,
      subStyle: 8200,
      primary: [8112, 8126, 8136, 8135],
      secondary: [8224, 8210],
      shards: [5008, 5008, 5011],
      winRate: 0.53,
      pickRate: 0.4,
      games: 900,
    },
    spells: [4, 14],
    starter: group([1056, 2003]),
    boots: group([3020]),
    core: group([6655, 3089]),
    fourth: [group([3157]), group([3135])],
    fifth: [group([3135]), group([3165])],
    sixth: [],
    skillOrder: ['Q', 'W', 'E', 'Q', 'Q', 'R'],
    skillMax: ['Q', 'W', 'E'],
    weakAgainst: [{ championId: 238, name: 'Zed', myWinRate: 0.46, games: 300 }],
    strongAgainst: [],
    note: null,
    ...overrides,
  };
}
