// The game-time views in a real browser through the harness, with the fake
// League client, op.gg and Data Dragon of tarnwick-peers behind it: champion
// select from the client's events to "Apply to lobby", the Tier List, and
// the Champions tab's build and imports. Screenshots go to
// build/e2e-screenshots.
import assert from 'node:assert/strict';
import { mkdir, mkdtemp, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, test } from 'node:test';

import { assert_accessible } from './axe.mjs';
import { close_world, open_signed_in, view_screenshot } from './browser.mjs';
import { start_fake_service } from './fake_service.mjs';
import { start_harness } from './harness.mjs';
import { assert_columns_match, assert_numbers_under_headings, assert_titles_alike, boxes, near } from './layout.mjs';
import { start_peers } from './peers.mjs';

const SHOTS = resolve(dirname(fileURLToPath(import.meta.url)), '../../build/e2e-screenshots');

// op.gg's answers in its text notation, as its MCP service writes them.
const AHRI_BUILD = `class Answer: data
class Data: summary, runes, summoner_spells, starter_items, boots, core_items, fourth_items, fifth_items, sixth_items, skills, skill_masteries, weak_counters, strong_counters, counters_meta
class Summary: average_stats
class AverageStats: ban_rate, kda, pick_rate, play, rank, tier, win_rate
class Runes: id, pick_rate, play, primary_page_id, primary_rune_ids, secondary_page_id, secondary_rune_ids, stat_mod_ids, win
class Choice: ids, ids_names, pick_rate, play, win
class Skills: order, pick_rate, play, win
class Masteries: ids, pick_rate, play, win
class Counter: champion_id, champion_name, counter_win_rate, my_win_rate, play, win, win_rate
class Meta: message

Answer(Data(Summary(AverageStats(0.03, 2.8, 0.09, 20000, 4, 1, 0.52)), Runes(1, 0.4, 9000, 8100, [8112, 8126, 8136, 8135], 8200, [8224, 8210], [5008, 5008, 5011], 4800), Choice([4, 14], ["Flash", "Ignite"], 0.9, 18000, 9400), Choice([1056, 2003], [], 0.8, 15000, 7800), Choice([3020], [], 0.7, 14000, 7300), Choice([6655, 3089], [], 0.5, 9000, 4800), [Choice([3157], [], 0.3, 3000, 1600), Choice([3135], [], 0.2, 2000, 1050)], [Choice([3165], [], 0.2, 1500, 800)], [], Skills(["Q", "W", "E", "Q", "Q", "R"], 0.3, 5000, 2700), Masteries(["Q", "W", "E"], 0.6, 12000, 6300), [Counter(238, "Zed", 0.54, 0.46, 900, 414, 0.46)], [], Meta("")))
`;
const LANE_META = `class Answer: data
class Data: positions
class Positions: mid, top
class Row: ban_rate, champion, pick_rate, rank, role_rate, tier, win_rate
Answer(Data(Positions([Row(0.02, "Ahri", 0.1, 1, 0.95, 1, 0.52), Row(0.1, "Zed", 0.08, 2, 0.8, 2, 0.5)], [Row(0.05, "Garen", 0.07, 1, 0.9, 1, 0.51)])))
`;

let data_dir;
let service;
let peers;
let harness;
let browser;
let page;
const page_calls = []; // {command, args} of every command the page sent

before(async () => {
  await mkdir(SHOTS, { recursive: true });
  data_dir = await mkdtemp(join(tmpdir(), 'tarnwick-e2e-game-'));
  service = await start_fake_service();
  service.state.account = { ...service.state.account, riotId: 'Ann#EUW' };
  peers = await start_peers(data_dir);
  await peers.control('POST', '/opgg/tool', { name: 'lol_get_champion_analysis', text: AHRI_BUILD });
  await peers.control('POST', '/opgg/tool', { name: 'lol_list_lane_meta_champions', text: LANE_META });
  await peers.control('POST', '/lcu/item-sets', { summoner: 77, document: { accountId: 77, itemSets: [], timestamp: 0 } });
  await peers.control('POST', '/lcu/route', {
    method: 'GET',
    path: '/lol-gameflow/v1/session',
    body: { phase: 'ChampSelect', gameData: { queue: { id: 420, gameMode: 'CLASSIC' } } },
  });

  const config = join(data_dir, 'harness-config.json');
  await writeFile(
    config,
    JSON.stringify({
      serverUrl: service.url,
      dataDragonBase: peers.dataDragonBase,
      communityDragonBase: service.url,
      opggMcpUrl: peers.opggMcpUrl,
      liveClientBase: peers.liveClientBase,
      leagueRootCertFile: peers.root_pem,
      leagueInstallDir: peers.league_dir,
      updateManifestUrl: `${service.url}/updates/latest.json`,
    }),
  );
  harness = await start_harness({ dataDir: join(data_dir, 'data'), configFile: config });
  browser = await open_signed_in(harness, page_calls);
  page = browser.page;
  await page.locator('.status-dot.connected').waitFor({ timeout: 30_000 });
});

after(() => close_world({ browser, harness, peers, service, data_dir }));

const button = (name) => page.getByRole('button', { name, exact: true });
const shot = (name) => view_screenshot(page, join(SHOTS, `${name}.png`));
const requests = async (method, prefix) =>
  (await peers.control('GET', '/lcu/requests')).filter((r) => r.method === method && r.target.startsWith(prefix));

const cell = (cellId, championId, extra = {}) => ({
  cellId,
  championId,
  championPickIntent: 0,
  assignedPosition: '',
  puuid: `p${cellId}`,
  gameName: '',
  tagLine: '',
  nameVisibilityType: 'HIDDEN',
  spell1Id: 4,
  spell2Id: 12,
  ...extra,
});
const session = (locked) => ({
  localPlayerCellId: 0,
  actions: [
    [{ id: 1, actorCellId: 6, championId: 86, completed: true, type: 'ban' }],
    [{ id: 2, actorCellId: 0, championId: 103, completed: locked, type: 'pick' }],
  ],
  myTeam: [
    cell(0, locked ? 103 : 0, { championPickIntent: 103, assignedPosition: 'middle', gameName: 'Ann', tagLine: 'EUW', nameVisibilityType: 'VISIBLE' }),
    cell(1, 99, { assignedPosition: 'utility' }),
  ],
  theirTeam: [cell(5, 238, { assignedPosition: 'middle' }), cell(6, 0, { championPickIntent: 266 })],
});

test('Champ select: the client events open the tab; lock in and Apply to lobby write page, spells and item set', { timeout: 90_000 }, async () => {
  await peers.control('POST', '/lcu/phase', { phase: 'ChampSelect' });
  await peers.control('POST', '/lcu/champ-select', { session: session(false) });
  await page.getByText('Mid · Hovering').waitFor();
  await page.getByText('The build loads when you lock in.').waitFor();

  await peers.control('POST', '/lcu/champ-select', { session: session(true) });
  await page.getByText('Mid · Locked in').waitFor();
  await button('Apply to lobby').click();
  await page.getByText('Applied: runes, spells, item set. Rune page: Tarnwick · Ahri Mid.').waitFor();
  await page.getByText('Matchup tips').waitFor();
  const titles = await assert_titles_alike(page, ['op.gg build', 'Matchup tips', 'Your team', 'Enemy team', 'Bans']);
  const [mine, theirs] = ['Your team', 'Enemy team'].map((name) => titles.find((title) => title.text === name));
  near(mine.top, theirs.top, 'the two team panels\' titles');
  await shot('champ-select');
  await assert_accessible(page, 'champ-select');

  const [created] = await requests('POST', '/lol-perks/v1/pages');
  assert.deepEqual(JSON.parse(created.body), {
    current: true,
    name: 'Tarnwick · Ahri Mid',
    primaryStyleId: 8100,
    selectedPerkIds: [8112, 8126, 8136, 8135, 8224, 8210, 5008, 5008, 5011],
    subStyleId: 8200,
  });
  const [spells] = await requests('PATCH', '/lol-champ-select/v1/session/my-selection');
  assert.equal(spells.body, '{"spell1Id":4,"spell2Id":14}');
  const [sets] = await requests('PUT', '/lol-item-sets/v1/item-sets/77/sets');
  const written = JSON.parse(sets.body).itemSets;
  assert.equal(written.length, 1);
  assert.equal(written[0].title, 'Tarnwick · Ahri Mid');
  assert.deepEqual(
    written[0].blocks.map((block) => [block.type, block.items.map((item) => item.id)]),
    [
      ['Starter', ['1056', '2003']],
      ['Boots', ['3020']],
      ['Core', ['6655', '3089']],
      ['4th item options', ['3157', '3135']],
      ['5th item options', ['3165']],
    ],
  );

  // Every slot holds the player's own pages: nothing is written.
  const own = (id) => ({ id, name: `Mine ${id}`, isDeletable: true, isValid: true, primaryStyleId: 8100, subStyleId: 8200, selectedPerkIds: [] });
  await peers.control('POST', '/lcu/pages', { pages: [own(1), own(2)], ownedPageCount: 2 });
  await peers.control('POST', '/lcu/clear-requests');
  await button('Apply to lobby').click();
  await page.getByText(/^All your rune page slots hold your own pages/).waitFor();
  assert.deepEqual(await requests('PATCH', '/'), []);
  assert.deepEqual(await requests('PUT', '/'), []);
  await shot('champ-select-full');

  await peers.control('POST', '/lcu/pages', { pages: [], ownedPageCount: 20 });
  await peers.control('POST', '/lcu/phase', { phase: 'Lobby' });
  await page.getByText('Mid · Locked in').waitFor({ state: 'detached' });
});

test('Tier List: roles, sorting, Refresh asks afresh, the official notes', { timeout: 60_000 }, async () => {
  const row = (champion, tier, tierNum, winRate) => ({ champion, tier, tierNum, winRate, pickRate: 0.05, banRate: 0.01 });
  service.state.tierlists = {
    mid: { patch: '15.1', updatedAt: Date.now() - 7_200_000, champions: [row('Zed', 'B', 2, 0.5), row('Ahri', 'S', 1, 0.52)] },
    top: { patch: '15.1', updatedAt: Date.now(), champions: [row('Garen', 'A', 1, 0.51), row('Aatrox', 'C', 3, 0.48)] },
  };
  service.state.patch_changes = {
    patch: '15.1',
    pending: false,
    notesUrl: 'https://www.leagueoflegends.com/en-us/news/game-updates/patch-15-1-notes/',
    champions: [{ name: 'Garen', label: 'buff' }],
  };
  await button('Tier List').click();
  await page.getByText('Updated 2h ago').waitFor();
  assert.deepEqual(await page.locator('.tier-champion').allTextContents(), ['Ahri', 'Zed']);
  const table = page.locator('table.tier-table');
  const mid_columns = await boxes(table.locator('thead th'));
  await assert_numbers_under_headings(table, 'Tier List, Mid');
  await button('Top').click();
  await page.getByText('1 buffed').waitFor();
  await page.locator('.tier-champion', { hasText: 'Aatrox' }).waitFor();
  // The columns stay where they were when the role changes.
  (await boxes(table.locator('thead th'))).forEach((column, n) => {
    near(column.left, mid_columns[n].left, `Tier List: ${column.text} column's left edge, Mid then Top`);
    near(column.width, mid_columns[n].width, `Tier List: ${column.text} column's width, Mid then Top`);
  });
  await assert_numbers_under_headings(table, 'Tier List, Top');
  await button('Win rate').click();
  assert.deepEqual(await page.locator('.tier-champion').allTextContents(), ['Garen↑', 'Aatrox']);
  await button('Win rate ▾').click();
  assert.deepEqual(await page.locator('.tier-champion').allTextContents(), ['Aatrox', 'Garen↑']);

  const asked = () => page_calls.filter((call) => call.command === 'get_tierlist').length;
  const before_refresh = asked();
  await button('Refresh').click();
  await button('Refresh').waitFor();
  assert.equal(asked(), before_refresh + 1);

  await button('Read the official notes ↗').click();
  const opened = 'open_web_link https://www.leagueoflegends.com/en-us/news/game-updates/patch-15-1-notes/';
  for (let tries = 0; !harness.stderr_lines.includes(opened); tries++) {
    assert.ok(tries < 100, 'the harness never opened the notes');
    await new Promise((done) => setTimeout(done, 50));
  }
  await shot('tier-list');
  await assert_accessible(page, 'tier-list');
});

test('Champions: search, a champion build, import', { timeout: 60_000 }, async () => {
  await button('Champions').click();
  await page.getByRole('searchbox', { name: 'Search champions' }).fill('ahr');
  await button('Ahri').click();
  await page.getByText('Adaptive Force · Adaptive Force · Health').waitFor();
  await button('Import runes').click();
  await page.getByText('Rune page imported and selected.').waitFor();
  await button('Import item set').click();
  await page.getByText('Item set added. It shows in the in-game shop.').waitFor();
  assert.deepEqual(
    page_calls.filter((call) => call.command === 'get_build').at(-1).args,
    { championId: 103, position: 'mid', mode: 'ranked' },
  );
  await shot('champions');
  await assert_accessible(page, 'champions');
});

// A Swiftplay lobby with Ahri (Flash on the second key) and Zed picked.
const swift_slot = (championId, position, spell1, spell2) => ({
  championId,
  positionPreference: position,
  perks: '',
  skinId: 0,
  spell1,
  spell2,
});
const SWIFT_SLOTS = [swift_slot(103, 'MIDDLE', 14, 4), swift_slot(238, 'TOP', 4, 12)];
const swift_lobby = () => ({ gameConfig: { gameMode: 'SWIFTPLAY', queueId: 480 }, localMember: { playerSlots: SWIFT_SLOTS } });

test('Swiftplay: a preset saved, Apply both writes both slots at once, Flash kept on its key; nothing applies in the queue', { timeout: 90_000 }, async () => {
  await peers.control('POST', '/lcu/slots', { slots: SWIFT_SLOTS });
  await peers.control('POST', '/lcu/route', { method: 'GET', path: '/lol-lobby/v2/lobby', body: swift_lobby() });
  await peers.control('POST', '/lcu/phase', { phase: 'Lobby' });
  await peers.control('POST', '/lcu/event', { topic: 'OnJsonApiEvent_lol-lobby_v2_lobby', type: 'Update', uri: '/lol-lobby/v2/lobby', data: swift_lobby() });
  await button('Champ Select').click();
  await page.getByRole('heading', { name: 'Swiftplay' }).waitFor();
  const ahri = page.getByRole('region', { name: 'Ahri card' });
  await ahri.getByRole('radiogroup', { name: 'Rune setup' }).waitFor();

  await ahri.getByRole('button', { name: 'Edit' }).first().click();
  const editor = page.getByRole('dialog', { name: 'Rune preset' });
  await editor.getByText('Valid rune page.').waitFor();
  await assert_accessible(page, 'the rune preset editor');
  // The content keeps to the dialog's padding, the name field included.
  const inside = await editor.evaluate((dialog) => {
    const style = getComputedStyle(dialog);
    const box = dialog.getBoundingClientRect();
    const left = box.left + dialog.clientLeft + parseFloat(style.paddingLeft);
    const right = box.left + dialog.clientLeft + dialog.clientWidth - parseFloat(style.paddingRight);
    const edges = (selector) => dialog.querySelector(selector).getBoundingClientRect();
    return { left, right, title: edges('h3'), field: edges('.preset-name input'), sideways: dialog.scrollWidth - dialog.clientWidth };
  });
  near(inside.title.left, inside.left, "the editor's title against its padding");
  near(inside.field.left, inside.left, "the name field's left edge against the padding");
  near(inside.field.right, inside.right, "the name field's right edge against the padding");
  assert.equal(inside.sideways, 0, 'the editor does not scroll sideways');
  await shot('rune-preset-editor');
  await editor.getByRole('textbox', { name: 'Preset name' }).fill('E2E burst');
  await editor.getByRole('button', { name: 'Save as preset' }).click();
  await ahri.getByRole('radio', { name: /E2E burst/ }).waitFor();
  assert.equal(await ahri.getByRole('radio', { name: /E2E burst/ }).isChecked(), true);

  await peers.control('POST', '/lcu/clear-requests');
  await button('Apply both').click();
  await ahri.getByText(/^Applied: runes, spells, item set\./).waitFor();
  // "Build for:" follows the apply bar at the card's own gap, and the
  // build's figures (tier to games) stay on one row.
  const card = await ahri.evaluate((section) => ({
    gap: parseFloat(getComputedStyle(section).rowGap),
    below_bar: section.querySelector('.shown-build h4').getBoundingClientRect().top - section.querySelector('.apply-bar').getBoundingClientRect().bottom,
    stats: [...section.querySelectorAll('.build-stats')].map((row) => [...row.children].map((item) => ({ text: item.textContent, top: item.getBoundingClientRect().top }))),
  }));
  near(card.below_bar, card.gap, 'space between the apply bar and "Build for:"');
  assert.ok(card.stats.some((row) => row.some((item) => / games$/.test(item.text))), 'the build figures with its games');
  for (const row of card.stats) for (const item of row) near(item.top, row[0].top, `"${item.text}" on the row of "${row[0].text}"`);
  await shot('swiftplay');
  await assert_accessible(page, 'swiftplay');
  const applies = page_calls.filter((call) => call.command === 'import_swiftplay');
  assert.equal(applies.length, 1);
  assert.deepEqual(applies[0].args.writes.map((write) => [write.index, write.page.perkIds[0], write.spells]), [
    [0, 8112, [14, 4]],
    [1, 8112, [4, 14]],
  ]);
  const [put] = await requests('PUT', '/lol-lobby/v1/lobby/members/localMember/player-slots');
  assert.deepEqual(JSON.parse(put.body).map((slot) => [slot.spell1, slot.spell2]), [
    [14, 4],
    [4, 14],
  ]);

  await peers.control('POST', '/lcu/phase', { phase: 'Matchmaking' });
  await page.getByText('Apply works in the lobby, before you queue.').waitFor();
  for (const apply of await page.getByRole('button', { name: /^Apply/ }).all()) assert.equal(await apply.isDisabled(), true);
  await peers.control('POST', '/lcu/event', { topic: 'OnJsonApiEvent_lol-lobby_v2_lobby', type: 'Delete', uri: '/lol-lobby/v2/lobby', data: null });
  await page.getByRole('heading', { name: 'Swiftplay' }).waitFor({ state: 'detached' });
});

const live_player = (riotId, champion, team, kills, cs) => ({
  riotId,
  rawChampionName: `game_character_displayname_${champion}`,
  team,
  level: 9,
  scores: { kills, deaths: 2, assists: 4, creepScore: cs, wardScore: 8 },
  items: [{ itemID: 6655, slot: 0 }],
  position: team === 'ORDER' ? 'MIDDLE' : '',
});
const all_game_data = (gameTime, cs) => ({
  activePlayer: { riotId: 'Ann#EUW', currentGold: 900, fullRunes: { keystone: { id: 8112 } } },
  allPlayers: [live_player('Ann#EUW', 'Ahri', 'ORDER', 3, cs), live_player('Zed#KR1', 'Zed', 'CHAOS', 1, 40)],
  gameData: { gameTime, gameMode: 'CLASSIC' },
});

// Last: the page's clock is faked from here on.
test('Live Game: the spectator never finds the game; rows, tracker and tips follow the live data', { timeout: 90_000 }, async () => {
  await page.clock.install();
  await page.evaluate(() => window.localStorage.setItem('tarnwick.liveTracker.e2e-puuid', '["csMin","kda"]'));
  await peers.control('POST', '/opgg/tool', { name: 'lol_get_champion_analysis', text: AHRI_BUILD });
  await peers.control('POST', '/live', { body: all_game_data(300, 30) });
  await peers.control('POST', '/lcu/phase', { phase: 'InProgress' });
  const mine = page.locator('table.live-team', { hasText: 'Your team' });
  await mine.getByText('Ann#EUW').waitFor();
  await page.locator('table.live-team', { hasText: 'Enemy team' }).getByRole('button', { name: 'Zed#KR1' }).waitFor();
  const tracker = page.locator('section.stat-tracker');
  const cs_row = tracker.locator('tr', { hasText: 'CS/min' });
  await cs_row.getByText('6.0').waitFor();
  await page.getByText('Matchup tips').waitFor();

  await peers.control('POST', '/live', { body: all_game_data(600, 90) });
  await page.clock.runFor(5_000);
  await cs_row.getByText('9.0').waitFor();
  await page.getByText('10:00').waitFor();

  const active_calls = () => page_calls.filter((call) => call.command === 'get_active_game').length;
  for (let tries = 0; active_calls() < 8; tries++) {
    assert.ok(tries < 200, `only ${active_calls()} spectator tries`);
    await page.clock.runFor(1_000);
  }
  await page.clock.runFor(30_000);
  assert.equal(active_calls(), 8);
  assert.equal(await page.getByRole('alert').count(), 0);
  await page.getByRole('heading', { name: 'Your build' }).waitFor();
  const titles = await assert_titles_alike(page, ['Stat tracker', 'Matchup tips', 'Your build']);
  near(titles[0].top, titles[1].top, 'the side-by-side panels\' titles');
  const teams = page.locator('table.live-team');
  await assert_columns_match(teams.nth(0), teams.nth(1), 'Live Game: the two teams');
  for (const n of [0, 1]) await assert_numbers_under_headings(teams.nth(n), `Live Game: team ${n + 1}`);
  await assert_numbers_under_headings(page.locator('table.tracker-table'), 'Live Game: the stat tracker');
  await shot('live-game');
  await assert_accessible(page, 'live-game');
  await peers.control('POST', '/lcu/phase', { phase: 'EndOfGame' });
});
