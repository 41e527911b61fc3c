// The player views in a real browser through the harness: Settings (an
// unknown Riot ID, share links listed and deleted, a link opened without a
// League client), About, and the Profile and game flows once their back
// ends are in the command table. Screenshots go to build/e2e-screenshots.
import assert from 'node:assert/strict';
import { mkdir, mkdtemp } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, test } from 'node:test';

import { assert_accessible } from './axe.mjs';
import { close_world, open_signed_in, view_screenshot } from './browser.mjs';
import { start_fake_service } from './fake_service.mjs';
import { fake_peer_config, harness_command, start_harness } from './harness.mjs';
import { assert_columns_match, assert_numbers_under_headings, boxes } from './layout.mjs';
import { needs } from './not_built.mjs';
import { PLAYERS, match_document } from './riot_world.mjs';

const SHOTS = resolve(dirname(fileURLToPath(import.meta.url)), '../../build/e2e-screenshots');

let data_dir;
let service;
let harness;
let browser;
let page;

before(async () => {
  await mkdir(SHOTS, { recursive: true });
  data_dir = await mkdtemp(join(tmpdir(), 'tarnwick-e2e-'));
  service = await start_fake_service();
  // The signed-in player is one of the fixture games' players.
  service.state.account = { ...service.state.account, riotId: 'Quill Harrow#EUW' };
  const config = await fake_peer_config(data_dir, service.url);
  harness = await start_harness({ dataDir: join(data_dir, 'data'), configFile: config });
  browser = await open_signed_in(harness);
  page = browser.page;
});

after(() => close_world({ browser, harness, service, data_dir }));

const button = (name) => page.getByRole('button', { name, exact: true });
const riot_requests = (fragment) => service.state.requests.filter((r) => r.path.startsWith('/riot/') && r.path.includes(fragment));
const shot = (name) => view_screenshot(page, join(SHOTS, `${name}.png`));

test('Settings: an unknown Riot ID, share links listed and deleted, a link opened without a League client', { timeout: 60_000 }, async () => {
  await button('Settings').click();
  const riot_id = page.getByRole('textbox', { name: 'Riot ID' });
  await riot_id.fill('Nobody#EUW');
  await page.locator('form').filter({ has: riot_id }).getByRole('button', { name: 'Save' }).click();
  await page.getByText("No player with that Riot ID on Riot's servers.").waitFor();

  service.state.share_links = [
    { id: 'abcdefgh23', url: 'https://tarnwick.gg/s/abcdefgh23', expiresAt: '2030-01-02T00:00:00Z' },
    { id: 'zyxwvuts98', url: 'https://tarnwick.gg/s/zyxwvuts98', expiresAt: '2030-02-03T00:00:00Z' },
  ];
  await button('Show my share links').click();
  await page.getByText('https://tarnwick.gg/s/zyxwvuts98').waitFor();
  assert.equal(await button('Delete').count(), 2);
  await button('Delete').first().click();
  await page.getByText('https://tarnwick.gg/s/abcdefgh23').waitFor({ state: 'detached' });
  assert.deepEqual(
    service.state.requests.filter((r) => r.method === 'DELETE').map((r) => r.path),
    ['/settings-share/abcdefgh23'],
  );
  await button('Refresh my links').waitFor();

  // The page shows the back end's own sentence for a missing League client.
  const link = 'https://tarnwick.gg/s/abcdefgh23';
  const expected = await harness_command(harness, 'settings_open_link', { link }).then(
    () => assert.fail('opening a link needs a League client'),
    (failure) => failure.message.replace(/^settings_open_link failed with \d+: /, ''),
  );
  // The field is wide enough for its hint and for a whole link.
  const field = page.getByRole('textbox', { name: 'Share link to open' });
  const room = () =>
    field.evaluate((input) => {
      const style = getComputedStyle(input);
      const measure = document.createElement('canvas').getContext('2d');
      measure.font = `${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
      const inner = input.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
      return { inner, placeholder: measure.measureText(input.placeholder).width, value: measure.measureText(input.value).width };
    });
  const empty = await room();
  assert.ok(empty.placeholder <= empty.inner, `the hint needs ${empty.placeholder} px, the field has ${empty.inner}`);
  await field.fill(link);
  const filled = await room();
  assert.ok(filled.value <= filled.inner, `the link needs ${filled.value} px, the field has ${filled.inner}`);
  await button('Open link').click();
  await page.getByRole('alert').filter({ hasText: expected }).waitFor();
  await shot('settings');
  await assert_accessible(page, 'settings');
});

test('About: version, sources and privacy', { timeout: 60_000 }, async () => {
  await button('About').click();
  await page.getByText('A lightweight League of Legends companion. V1.6.').waitFor();
  await page.getByRole('heading', { name: 'Privacy' }).waitFor();
  assert.equal(await page.getByText(/desktop keyring on this PC/).count(), 1);
  assert.equal(await page.getByText(/SIL Open Font License 1\.1/).count(), 1);
  await shot('about');
  await assert_accessible(page, 'about');
});

test(
  'Profile: search, suggestion, profile, more games, a queue filter, a scoreboard, the game and its damage',
  { timeout: 90_000, ...needs('get_profile', 'get_ranks', 'lookup_player', 'search_players', 'get_game', 'get_game_damage') },
  async () => {
    await button('Profile').click();
    const search = page.getByRole('combobox', { name: 'Search a player' });
    // A player who dies in the fixture timeline, so damage taken has fights.
    const player = PLAYERS.find((p) => p.gameName === 'Tamsin Reed');
    await search.fill('Ta');
    await page.getByRole('option', { name: new RegExp(`^Tamsin Reed#${player.tagLine}`) }).click();
    await page.getByRole('heading', { name: `Tamsin Reed#${player.tagLine}` }).waitFor();
    await page.getByText('Showing 20 games').waitFor();
    await page.getByText('Total mastery score 412').waitFor();
    await shot('profile');
  await assert_accessible(page, 'profile');

    await button('Load 20 more').click();
    await page.getByText('Showing 26 games').waitFor();
    await page.getByText('End of available history').waitFor();
    const id_pages = () => riot_requests(`/by-puuid/${player.puuid}/ids`).map((r) => r.query);
    assert.deepEqual(id_pages(), ['?start=0&count=20', '?start=20&count=20']);

    await button('Solo/Duo').click();
    await page.getByText(/Showing \d+ games/).waitFor();
    const shown = Number((await page.getByText(/Showing \d+ games/).textContent()).match(/\d+/)[0]);
    const solo = [...service.world.matches.values()].filter((m) => m.info.queueId === 420).length;
    assert.equal(shown, solo);
    assert.equal(id_pages().at(-1), '?start=0&count=20&queue=420');

    await page.locator('.match-toggle').first().click();
    await page.locator('.row-scoreboard').waitFor();
    const row_teams = page.locator('.row-scoreboard table');
    await assert_columns_match(row_teams.nth(0), row_teams.nth(1), 'the history row scoreboard');
    for (const n of [0, 1]) await assert_numbers_under_headings(row_teams.nth(n), `the history row scoreboard, team ${n + 1}`);
    await shot('profile-scoreboard');
    await page.locator('.match').first().scrollIntoViewIfNeeded();
    await shot('profile-history');
    await assert_accessible(page, 'profile-history');
    await button('View VEXA').first().click();
    await page.getByRole('heading', { name: 'Game VEXA' }).waitFor();
    const game_teams = page.locator('table.game-scoreboard');
    await assert_columns_match(game_teams.nth(0), game_teams.nth(1), 'the game scoreboard');
    for (const n of [0, 1]) await assert_numbers_under_headings(game_teams.nth(n), `the game scoreboard, team ${n + 1}`);
    await shot('game');
    await assert_accessible(page, 'game');
    await page.getByRole('tab', { name: 'Damage taken' }).click();
    await page.getByRole('heading', { name: 'Damage taken' }).waitFor();
    await page.getByText('from Aatrox').waitFor(); // the fight of the fixture timeline
    await shot('damage');
  await assert_accessible(page, 'damage');
    assert.equal(riot_requests('/timeline').length, 1);
  },
);

test(
  'Profile without masteries or games: a banner as tall as its content, the empty list, failed emblems keep their place; no name-search hint after a Riot ID lookup',
  { timeout: 60_000, ...needs('get_profile', 'get_ranks', 'lookup_player', 'search_players') },
  async () => {
    const player = PLAYERS[6];
    service.state.bare = [player.puuid];
    await page.route('**/emblem/*', (route) => route.fulfill({ status: 404 }));
    try {
      await button('Profile').click();
      const search = page.getByRole('combobox', { name: 'Search a player' });
      const hint = page.getByText('No players found. Try the full Name#TAG.');
      await search.fill('Nobody#EUW');
      await hint.waitFor(); // the name search found no one
      await search.press('Enter');
      await page.getByText('No player called Nobody#EUW on this server.').waitFor();
      assert.equal(await hint.isVisible(), false, 'the name-search hint after the Riot ID was looked up');

      const riot_id = `${player.gameName}#${player.tagLine}`;
      await search.fill(riot_id);
      await search.press('Enter');
      await page.getByRole('heading', { name: riot_id }).waitFor();
      const empty = page.getByText('No games found.');
      const end = page.getByText('End of available history');
      await empty.waitFor();
      await end.waitFor();
      const [[banner], [icon], [empty_box], [end_box]] = await Promise.all(
        [page.locator('.banner'), page.locator('.banner-icon'), empty, end].map(boxes),
      );
      assert.ok(banner.height < 200, `the banner without art is ${banner.height} px tall`);
      assert.ok(icon.top >= banner.top && icon.bottom <= banner.bottom, 'the icon inside the banner');
      assert.ok(empty_box.bottom <= end_box.top, '"No games found." and "End of available history" on separate rows');

      const emblems = page.locator('.ranked-queue .emblem');
      await page.locator('.ranked-queue .emblem[data-state="failed"]').first().waitFor();
      const drawn = await emblems.evaluateAll((all) =>
        all.map((emblem) => {
          const { width, height } = emblem.getBoundingClientRect();
          return { width, height, border: getComputedStyle(emblem).borderTopStyle, state: emblem.dataset.state ?? 'empty' };
        }),
      );
      assert.deepEqual(
        drawn.map(({ width, height, border }) => ({ width, height, border })),
        drawn.map(() => ({ width: 48, height: 48, border: 'dashed' })),
        JSON.stringify(drawn),
      );
      await shot('profile-bare');
    } finally {
      await page.unroute('**/emblem/*');
      service.state.bare = [];
    }
  },
);

test(
  'Game: an unpublished game shows the unavailable panel until Refresh finds it; a remake asks no damage',
  { timeout: 60_000, ...needs('get_game', 'get_game_damage') },
  async () => {
    // The game just played is a remake that Riot has not published yet.
    const match_id = `${service.world.platform}_9000000009`;
    service.world.matches.set(match_id, match_document(match_id, 'remake', Date.now() - 10 * 60_000));
    service.state.unpublished = [match_id];
    const asked = () => riot_requests(`/matches/${match_id}`).length;

    // The page's clock drives the retries; the long waits it sets are noted
    // as they are set, so each is stepped only once it exists.
    await page.clock.install();
    await page.evaluate(() => {
      const fake_set_timeout = window.setTimeout;
      window.__long_waits = [];
      window.setTimeout = (run, ms, ...rest) => {
        if (ms >= 10_000) window.__long_waits.push(ms);
        return fake_set_timeout(run, ms, ...rest);
      };
    });
    await page.evaluate(() =>
      window.__TARNWICK__?.emit?.('lcu-status', {
        connected: true,
        phase: 'None',
        champSelect: null,
        gameMode: '',
        queueId: 0,
        swiftplay: null,
        endedGameId: 9000000009,
      }),
    );
    await page.getByText('Waiting for Riot to publish this match. Checking again shortly.').waitFor();
    for (let retry = 1; retry <= 4; retry++) {
      await page.waitForFunction((count) => window.__long_waits.length >= count, retry);
      const waits = await page.evaluate(() => window.__long_waits);
      await page.clock.fastForward(waits[retry - 1]);
    }
    await page.getByText("Match data isn't available yet.").waitFor();
    // The first try, then 20, 40, 60 and 120 s after it.
    assert.deepEqual(await page.evaluate(() => window.__long_waits), [20_000, 20_000, 20_000, 60_000]);
    assert.equal(asked(), 5);
    await shot('game-unpublished');

    service.state.unpublished = [];
    await button('Refresh').click();
    await page.getByText('Remake').first().waitFor();
    assert.equal(riot_requests(`/matches/${match_id}/timeline`).length, 0);
    await shot('game-remake');
  await assert_accessible(page, 'game-remake');
  },
);
