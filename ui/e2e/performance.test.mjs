// The Performance tab in a real browser through the harness, against the
// fake service's varied world of 31 games (29 ranked, a ranked remake, an
// ARAM game, two patches) and the op.gg averages of tarnwick-peers: Progress
// loading older games into an empty cache, a refresh followed to its report
// across a reload, and Compare with the opt-in switch. The tab is opened
// first, before Data Dragon has answered, so no other view's chunk has
// brought the shared styles. Progress comes next: it is the flow that needs
// the match cache empty. Screenshots go to build/e2e-screenshots.
import assert from 'node:assert/strict';
import { mkdir, mkdtemp } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, test } from 'node:test';

import { assert_accessible } from './axe.mjs';
import { close_world, open_signed_in, view_screenshot } from './browser.mjs';
import { start_fake_service } from './fake_service.mjs';
import { fake_peer_config, start_harness } from './harness.mjs';
import { assert_chart_texts_at_least, assert_numbers_under_headings, boxes, near } from './layout.mjs';
import { needs } from './not_built.mjs';
import { start_peers } from './peers.mjs';
import { PLAYERS } from './riot_world.mjs';

const SHOTS = resolve(dirname(fileURLToPath(import.meta.url)), '../../build/e2e-screenshots');

// op.gg's average for the champion in each lane, in its text notation.
const AVERAGES = `class Answer: data
class Data: summary
class Summary: positions
class Position: name, stats
class Stats: kda, play, win_rate
Answer(Data(Summary([Position("TOP", Stats(2.4, 12000, 0.51)), Position("MID", Stats(2.9, 8000, 0.5))])))
`;

const ME = PLAYERS[0]; // Quill Harrow, top
const RIVAL = PLAYERS.find((p) => p.gameName === 'Tamsin Reed'); // the enemy top laner
const DAY = 86_400_000;

let data_dir;
let service;
let peers;
let harness;
let browser;
let page;
const page_calls = [];

before(async () => {
  await mkdir(SHOTS, { recursive: true });
  data_dir = await mkdtemp(join(tmpdir(), 'tarnwick-e2e-perf-'));
  service = await start_fake_service({ count: 31, varied: true });
  service.state.account = { ...service.state.account, riotId: `${ME.gameName}#${ME.tagLine}` };
  service.state.aliases['bob#euw'] = RIVAL.puuid;
  const snapshot = (tier, division, lp, days_ago) => ({
    queue: 'RANKED_SOLO_5x5',
    tier,
    division,
    lp,
    wins: 40 - days_ago,
    losses: 30,
    recordedAt: Date.now() - days_ago * DAY,
  });
  // Listed newest first: the line is drawn in recording order all the same.
  service.state.rank_history[ME.puuid] = [
    snapshot('GOLD', 'IV', 90, 2),
    snapshot('GOLD', 'IV', 75, 5),
    snapshot('GOLD', 'III', 10, 10),
    snapshot('GOLD', 'IV', 40, 20),
  ];
  peers = await start_peers(data_dir);
  await peers.control('POST', '/opgg/tool', { name: 'lol_get_champion_analysis', text: AVERAGES });

  const config = await fake_peer_config(data_dir, service.url, { opggMcpUrl: peers.opggMcpUrl });
  harness = await start_harness({ dataDir: join(data_dir, 'data'), configFile: config });
  service.state.hold_versions = true; // released by the first test
  browser = await open_signed_in(harness, page_calls);
  page = browser.page;
});

after(() => close_world({ browser, harness, peers, service, data_dir }));

const button = (name) => page.getByRole('button', { name, exact: true });
const text = (value) => page.getByText(value, { exact: true });
const shot = (name) => view_screenshot(page, join(SHOTS, `${name}.png`));
const commands = (name) => page_calls.filter((call) => call.command === name);

// Waits until the fake has recorded what the page did.
async function until(check, what) {
  const give_up = Date.now() + 15_000;
  while (!check()) {
    if (Date.now() > give_up) throw new Error(`gave up waiting for ${what}`);
    await new Promise((next) => setTimeout(next, 20));
  }
}

async function open_sub_tab(name) {
  await button('Performance').click();
  await page.getByRole('tab', { name }).click();
}

test('Performance opened first, while the static data loads, has the views\' shared styles', { timeout: 60_000 }, async () => {
  await button('Performance').click();
  service.state.hold_versions = false;
  service.release_held();
  const active = page.getByRole('tab', { name: 'Overview' });
  await active.waitFor();
  await button('Refresh').waitFor();
  assert.equal(await page.locator('[data-view="profile"]').count(), 0);
  const style = (locator, ...names) =>
    locator.evaluate((element, wanted) => wanted.map((name) => getComputedStyle(element)[name]), names);
  // The active mark: the teal tint and edge, rounded; the accent on Refresh.
  assert.deepEqual(await style(active, 'backgroundColor', 'borderTopColor', 'color', 'borderTopLeftRadius'), [
    'rgba(88, 214, 208, 0.09)',
    'rgba(88, 214, 208, 0.4)',
    'rgb(88, 214, 208)',
    '12px',
  ]);
  assert.deepEqual(await style(button('Refresh'), 'borderTopColor', 'color'), ['rgb(88, 214, 208)', 'rgb(88, 214, 208)']);
  await shot('performance-first');
});

test(
  'Progress: the recorded rank in recording order, with a promotion and a demotion',
  { timeout: 60_000, ...needs('get_rank_history') },
  async () => {
    await open_sub_tab('Progress');
    const rank = page.getByRole('img', { name: 'Recorded LP over time' });
    await rank.waitFor();
    const marks = await rank.locator('.chart-point title').allTextContents();
    assert.equal(marks.length, 2);
    assert.match(marks[0], /^Promoted to Gold III · /);
    assert.match(marks[1], /^Demoted to Gold IV · /);
    const tips = await rank.locator('.chart-column title').allTextContents();
    assert.deepEqual(
      tips.map((tip) => tip.replace(/^.* · (.*) LP · .*$/, '$1')),
      ['Gold IV 40', 'Gold III 10', 'Gold IV 75', 'Gold IV 90'],
    );
    assert.equal(await page.getByRole('group', { name: 'Queue' }).count(), 0); // one queue, no pills
    assert.deepEqual(
      service.state.requests.filter((r) => r.path === '/rank-history').map((r) => r.query),
      [`?puuid=${ME.puuid}`],
    );
    await rank.scrollIntoViewIfNeeded();
    await assert_chart_texts_at_least(page, 11, 'the rank chart');
    // The drawing is as wide as the chart: the line runs from the first
    // snapshot's column to the last's, and the marks are drawn whole and
    // big enough to see.
    const [chart] = await boxes(rank);
    const columns = await boxes(rank.locator('.chart-column'));
    const centre = (box) => (box.left + box.right) / 2;
    const [line] = await boxes(rank.locator('path').first());
    near(line.left, centre(columns[0]), "the line's start under the first snapshot", 2);
    near(line.right, centre(columns.at(-1)), "the line's end under the last snapshot", 2);
    assert.ok(centre(columns.at(-1)) > chart.right - 20, 'the last snapshot at the right edge');
    for (const mark of await boxes(rank.locator('.chart-point'))) {
      assert.ok(mark.width >= 11 && mark.height >= 10, `a mark is ${mark.width}×${mark.height} px`);
      assert.ok(mark.left >= chart.left && mark.right <= chart.right, 'a mark inside the chart');
    }
    await shot('performance-rank');
  },
);

test(
  'Progress: an empty cache, older games loaded, the last 20 drawn',
  { timeout: 120_000, ...needs('get_progress', 'start_load_older', 'get_rank_history') },
  async () => {
    await open_sub_tab('Progress');
    await text('0 of 0 loaded ranked games').waitFor();
    assert.equal(await page.getByText('Needs 10 more ranked games in this range (0 of 10).').count(), 6);

    await button('Load older games').click();
    await text('Added 30 games.').waitFor({ timeout: 60_000 });
    await text('No older ranked games.').waitFor();
    await text('29 of 29 loaded ranked games').waitFor(); // the remake has no row
    const id_requests = service.state.requests.filter((r) => r.path.includes('/ids') && r.query.includes('endTime='));
    assert.deepEqual(id_requests.map((r) => new URLSearchParams(r.query).get('queue')).sort(), ['420', '440']);

    await page.getByRole('combobox', { name: 'Range' }).selectOption('Last 20');
    await text('20 of 29 loaded ranked games').waitFor();
    await page.getByRole('img', { name: 'Overall VEXA per game, with a 10-game rolling average' }).waitFor();
    assert.equal(await page.getByRole('img', { name: / per game with a 10-game rolling average$/ }).count(), 6);
    await page.getByText(/^Biggest improvement|^No area improved/).waitFor();
    await page.getByRole('img', { name: 'Recorded LP over time' }).locator('.chart-point').first().waitFor();
    await assert_chart_texts_at_least(page, 11, 'the Progress charts');
    await shot('performance-progress');
  await assert_accessible(page, 'performance-progress');
  },
);

test(
  'Refresh: from no results, followed across a reload, to the badge and the cards',
  { timeout: 120_000, ...needs('get_performance_state', 'start_performance_refresh') },
  async () => {
    service.state.hold_ranked_ids = true;
    await open_sub_tab('Overview');
    await page.getByText(/^No results yet\. Press Refresh to analyse your last 100 ranked games/).waitFor();
    await button('Refresh').click();
    await text('Finding your ranked games…').waitFor();
    assert.equal(await page.getByRole('progressbar', { name: 'Refresh progress' }).getAttribute('aria-valuenow'), null);

    // The refresh goes on in the back end; the reloaded page picks it up.
    await page.reload();
    await open_sub_tab('Overview');
    await text('Finding your ranked games…').waitFor();
    assert.equal(await button('Refreshing…').isDisabled(), true);

    await page.evaluate(() => {
      window.__seen = [];
      new MutationObserver(() => {
        const line = document.querySelector('.perf-running > div')?.textContent;
        if (line && window.__seen.at(-1) !== line) window.__seen.push(line);
      }).observe(document.body, { subtree: true, childList: true, characterData: true });
    });
    service.state.hold_ranked_ids = false;
    service.release_held();

    const updated = page.getByText(/^Last updated /);
    await updated.waitFor({ timeout: 60_000 });
    assert.match(await updated.textContent(), /^Last updated .* · 30 ranked games · patch 14\.23\.1 · compared with Challenger$/);
    await page.locator('.perf-index').getByRole('img', { name: /^Your VEXA \d+(\.\d+)?\. Fighting / }).waitFor();
    const seen = await page.evaluate(() => window.__seen);
    assert.ok(seen.some((line) => /^Loading games \d+ \/ 30/.test(line)), `progress lines seen: ${JSON.stringify(seen)}`);
    assert.equal(await page.getByRole('progressbar').count(), 0);

    const card = page.locator('.perf-card').first();
    await card.getByText(/^Top · based on \d+ games \(\d+W \d+L\)$/).waitFor();
    await card.getByText('vs. Challenger Aatrox top (op.gg)').waitFor();
    await card.focus();
    await page.keyboard.press('Enter');
    await card.getByText('Your VEXA on Aatrox').waitFor();
    assert.equal(commands('start_performance_refresh').length, 1);
    await shot('performance-overview');
  await assert_accessible(page, 'performance-overview');
  },
);

test(
  'Compare: friends who opted in, and the opt-in switch, put back when the change fails',
  { timeout: 60_000, ...needs('compare_friends', 'compare_opt_in') },
  async () => {
    service.state.friends = [{ riotId: 'Bob#EUW', discordName: 'bobby' }];
    await open_sub_tab('Compare');
    const friend = button('Bob#EUW · bobby');
    await friend.waitFor();
    assert.equal(await friend.getAttribute('title'), 'Discord: bobby');
    const opt_in = page.getByRole('checkbox', { name: /Let other Tarnwick users find me in Compare/ });
    await page.waitForFunction(() => !document.querySelector('.compare-picker input[type=checkbox]')?.disabled);
    assert.equal(await opt_in.isChecked(), false);
    await opt_in.check();
    const puts = () => service.state.requests.filter((r) => r.method === 'PUT' && r.path === '/compare/opt-in');
    await until(() => puts().length === 1, 'the opt-in PUT');
    assert.deepEqual(JSON.parse(puts()[0].body), { on: true });

    service.state.opt_in_fails = true;
    await opt_in.click(); // the switch moves at once and comes back
    const failed = page.getByRole('alert').filter({ hasText: 'The consent could not be saved.' });
    await failed.waitFor();
    assert.equal(await opt_in.isChecked(), true);
    const [[picker], [error_box]] = await Promise.all([boxes(page.locator('.compare-picker')), boxes(failed)]);
    assert.ok(error_box.top - picker.bottom >= 8, `the error box ${error_box.top - picker.bottom} px below the picker`);
    await shot('performance-compare-error');
    assert.equal(puts().length, 2);
    service.state.opt_in_fails = false;
  },
);

test(
  'Compare: Bob#EUW through compare_view, start_compare and its events to both sides',
  { timeout: 120_000, ...needs('compare_view', 'start_compare', 'compare_state', 'lookup_player') },
  async () => {
    await open_sub_tab('Compare');
    await page.getByRole('textbox', { name: 'Riot ID to compare with' }).fill('Bob#EUW');
    await button('Compare').click();
    await page.getByRole('heading', { name: `${ME.gameName} vs. Bob#EUW` }).waitFor();
    await page.getByText('By area').waitFor({ timeout: 60_000 });
    await page.getByRole('img', { name: `10-game rolling VEXA: ${ME.gameName} vs Bob` }).waitFor();
    await page.getByRole('table').waitFor();

    const views = commands('compare_view');
    assert.deepEqual(views[0].args, { puuid: RIVAL.puuid, role: null, champion: 0 });
    assert.deepEqual(
      commands('start_compare').map((c) => c.args),
      [{ player: { platform: 'na1', puuid: RIVAL.puuid, label: 'Bob#EUW' } }],
    );
    assert.ok(views.length >= 2, 'the view is asked again when the job ends');
    assert.equal(await button('Bob#EUW').getAttribute('aria-pressed'), 'true'); // among the recent players
    await assert_chart_texts_at_least(page, 11, 'the Compare chart');
    await assert_numbers_under_headings(page.locator('table.compare-stats'), 'the Compare table');
    await shot('performance-compare');
  await assert_accessible(page, 'performance-compare');
  },
);
