import { afterEach, describe, expect, it } from 'vitest';

import type { StaticData } from '../api/types';
import { image_url } from './image_url';

const sd = {
  version: '15.1.1',
  champions: { '103': { id: 'Ahri', name: 'Ahri' } },
  items: { '3157': "Zhonya's Hourglass" },
  spells: { '4': { id: 'SummonerFlash', name: 'Flash' } },
  runes: { '8112': { name: 'Electrocute', icon: 'perk-images/Styles/Domination/Electrocute/Electrocute.png' } },
  trees: [],
  champion_tags: {},
  item_info: {},
} as StaticData;

afterEach(() => {
  delete window.__TARNWICK__;
});

describe('image_url', () => {
  it.each([
    ['champion', image_url.champion(sd, 103), 'http://ddimg.localhost/cdn/15.1.1/img/champion/Ahri.png'],
    ['item', image_url.item(sd, 3157), 'http://ddimg.localhost/cdn/15.1.1/img/item/3157.png'],
    ['empty item slot', image_url.item(sd, 0), null],
    ['spell', image_url.spell(sd, 4), 'http://ddimg.localhost/cdn/15.1.1/img/spell/SummonerFlash.png'],
    ['rune', image_url.rune(sd, 8112),
      'http://ddimg.localhost/cdn/img/perk-images/Styles/Domination/Electrocute/Electrocute.png'],
    ['profile icon', image_url.profile_icon(sd, 29), 'http://ddimg.localhost/cdn/15.1.1/img/profileicon/29.png'],
    ['splash', image_url.splash(sd, 103), 'http://ddimg.localhost/cdn/img/champion/splash/Ahri_0.jpg'],
    ['loading', image_url.loading(sd, 103), 'http://ddimg.localhost/cdn/img/champion/loading/Ahri_0.jpg'],
    ['tile', image_url.tile(sd, 103), 'http://ddimg.localhost/cdn/img/champion/tiles/Ahri_0.jpg'],
    ['game path', image_url.game_path('/lol-game-data/assets/x.png'), 'http://ddimg.localhost/lol-game-data/assets/x.png'],
    ['emblem', image_url.emblem('GRANDMASTER'), 'http://ddimg.localhost/emblem/grandmaster.png'],
    ['unknown champion', image_url.champion(sd, 9999), null],
    ['unknown champion art', image_url.splash(sd, 9999), null],
    ['unknown spell', image_url.spell(sd, 99), null],
    ['unknown rune', image_url.rune(sd, 1), null],
  ])('%s', (_case, url, expected) => expect(url).toBe(expected));

  it("builds on the host's image base", () => {
    window.__TARNWICK__ = { invokeKey: 'k', ipcBase: 'ipc://localhost', imageBase: 'ddimg://localhost' };
    expect(image_url.champion(sd, 103)).toBe('ddimg://localhost/cdn/15.1.1/img/champion/Ahri.png');
  });
});
