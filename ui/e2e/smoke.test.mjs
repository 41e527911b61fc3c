// The page in a real browser against the real back end: it loads from its own
// origin under the page's policy and, with no session stored, shows the
// welcome card.
import assert from 'node:assert/strict';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { PAGE_ORIGIN, open_browser } from './browser.mjs';
import { harness_command, start_harness } from './harness.mjs';

let data_dir;
let harness;
let browser;

before(async () => {
  data_dir = await mkdtemp(join(tmpdir(), 'tarnwick-e2e-'));
  harness = await start_harness({ dataDir: data_dir });
  browser = await open_browser(harness);
});

after(async () => {
  await browser?.close();
  await harness?.stop();
  if (data_dir) await rm(data_dir, { recursive: true, force: true });
});

test('the page loads and shows the welcome card', { timeout: 60_000 }, async () => {
  const { page } = browser;
  const problems = [];
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  page.on('console', (message) => {
    // Failed loads are reported below with their address.
    if (message.type() === 'error' && !message.text().startsWith('Failed to load resource')) {
      problems.push(`console: ${message.text()}`);
    }
  });
  page.on('response', (answer) => {
    if (answer.status() >= 400 && !answer.url().endsWith('/favicon.ico')) {
      problems.push(`${answer.status()} for ${answer.url()}`);
    }
  });
  page.on('requestfailed', (failed) => problems.push(`failed: ${failed.url()}`));

  const state = await harness_command(harness, 'auth_state');
  assert.equal(state.state, 'signed_out');
  const response = await page.goto(`${PAGE_ORIGIN}/`);
  assert.equal(response?.status(), 200);
  assert.equal(await page.title(), 'Tarnwick');

  await page.getByRole('heading', { name: 'Welcome to Tarnwick' }).waitFor();
  assert.equal(await page.getByRole('button', { name: 'Sign in with Discord' }).isVisible(), true);

  const font = await page.evaluate(async () => {
    await document.fonts.ready;
    return document.fonts.check('13px Inter');
  });
  assert.ok(font, 'the Inter font loads from the page\'s own files');
  assert.deepEqual(problems, []);
});
