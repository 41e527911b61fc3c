// Signing in through the real back end (the harness) against a fake service:
// the welcome card, Discord through the browser, the Riot ID prompt, the tab
// frame, the account-status cards, a rejected session and an unreachable
// service.
import assert from 'node:assert/strict';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, beforeEach, test } from 'node:test';

import { assert_accessible } from './axe.mjs';
import { PAGE_ORIGIN, open_browser } from './browser.mjs';
import { start_fake_service } from './fake_service.mjs';
import { fake_peer_config, harness_command, start_harness } from './harness.mjs';

let data_dir;
let service;
let harness;
let browser;
let page;

before(async () => {
  data_dir = await mkdtemp(join(tmpdir(), 'tarnwick-e2e-'));
  service = await start_fake_service();
  const config = await fake_peer_config(data_dir, service.url);
  harness = await start_harness({ dataDir: join(data_dir, 'data'), configFile: config });
  browser = await open_browser(harness);
  page = browser.page;
  await page.goto(`${PAGE_ORIGIN}/`);
});

after(async () => {
  await browser?.close();
  await harness?.stop();
  await service?.close();
  if (data_dir) await rm(data_dir, { recursive: true, force: true });
});

const heading = (name) => page.getByRole('heading', { name });
const button = (name) => page.getByRole('button', { name, exact: true });

// Every test starts signed out, with the service as it started.
beforeEach(async () => {
  service.reset();
  await harness_command(harness, 'sign_out');
  await page.reload();
  await heading('Welcome to Tarnwick').waitFor();
});

async function sign_in_as(account) {
  service.state.account = { ...service.state.account, ...account };
  await button('Sign in with Discord').click();
}

test('signs in with Discord, asks for the Riot ID, then shows the tabs', { timeout: 60_000 }, async () => {
  await heading('Welcome to Tarnwick').waitFor();
  await assert_accessible(page, 'the welcome card');
  await button('Sign in with Discord').click();

  await heading('Hi Ann').waitFor();
  await assert_accessible(page, 'the Riot ID card');
  const field = page.getByPlaceholder('Name#TAG');
  assert.equal(await button('Continue').isDisabled(), true);
  await field.fill('Ann#EUW');
  await button('Continue').click();

  await button('Performance').waitFor();
  for (const tab of ['Profile', 'Champ Select', 'Live Game', 'Champions', 'Tier List', 'Settings', 'About']) {
    assert.equal(await button(tab).isVisible(), true, tab);
  }
  // The account's Riot ID became the identity without typing it again.
  const settings = await wait_for(() => harness_command(harness, 'get_settings'), (s) => s.puuid === 'e2e-puuid');
  assert.equal(settings.gameName, 'Ann');
  assert.equal(service.state.account.riotId, 'Ann#EUW');

  const state = await harness_command(harness, 'auth_state');
  assert.equal(state.state, 'approved');
  assert.equal(state.needsRiotId, false);
});

test('a rejected session drops back to the welcome card', { timeout: 60_000 }, async () => {
  await sign_in_as({ riotId: 'Ann#EUW', status: 'approved' });
  await button('Profile').waitFor();
  service.state.riot_rejects = true;
  // Any request with the session now gets 401; the back end tells the page.
  await harness_command(harness, 'clear_cache');
  await harness_command(harness, 'set_identity', { riotId: 'Ann#EUW', platform: 'euw1' }).catch(() => {});
  await heading('Welcome to Tarnwick').waitFor();
});

test('a sign-in can be cancelled while the browser is away', { timeout: 60_000 }, async () => {
  service.state.hold_start = true;
  await button('Sign in with Discord').click();
  await page.getByText('Finish signing in with Discord in your browser…').waitFor();
  await button('Cancel').click();
  await button('Sign in with Discord').waitFor();
  assert.equal(await page.getByRole('alert').count(), 0);
});

for (const [status, title, check_again] of [
  ['pending', 'Request sent', true],
  ['denied', 'Request declined', false],
  ['disabled', 'Account disabled', false],
]) {
  test(`a ${status} account shows its card`, { timeout: 60_000 }, async () => {
    await sign_in_as({ riotId: 'Ann#EUW', status });
    await heading(title).waitFor();
    await page.getByText('· Ann#EUW').waitFor();
    assert.equal(await button('Check again').count(), check_again ? 1 : 0);
    assert.equal(await button('Sign out').isVisible(), true);
    await assert_accessible(page, `the ${status} card`);
  });
}

test('signing out from a card shows the welcome card again', { timeout: 60_000 }, async () => {
  await sign_in_as({ riotId: 'Ann#EUW', status: 'disabled' });
  await heading('Account disabled').waitFor();
  await button('Sign out').click();
  await heading('Welcome to Tarnwick').waitFor();
  assert.equal((await harness_command(harness, 'auth_state')).state, 'signed_out');
});

test('an unreachable service shows the offline bar over the stored session', { timeout: 60_000 }, async () => {
  await sign_in_as({ riotId: 'Ann#EUW', status: 'approved' });
  await button('Profile').waitFor();
  await service.close();
  try {
    await page.reload();
    const bar = page.getByText("Can't reach the Tarnwick server. Showing saved data where available.");
    await bar.waitFor();
    await button('Profile').waitFor();
    await assert_accessible(page, 'the offline bar');
    // With a data view's styles loaded, the bar keeps its own shape.
    await page.locator('[data-view="profile"]').waitFor();
    const drawn = await bar.evaluate((element) => {
      const { width, height } = element.getBoundingClientRect();
      return { width, height, whole: document.body.clientWidth };
    });
    assert.equal(drawn.width, drawn.whole, 'the offline bar spans the window');
    assert.ok(drawn.height > 20, `the offline bar is ${drawn.height} px tall`);
  } finally {
    await service.reopen();
  }
});

async function wait_for(read, done, limit_ms = 10_000) {
  const deadline = Date.now() + limit_ms;
  for (;;) {
    const value = await read();
    if (done(value) || Date.now() > deadline) return value;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}
