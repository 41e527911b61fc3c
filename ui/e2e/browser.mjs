// Opens the page in Debian's Chromium the way the window does: the bridge
// object is there before any page script runs, and the harness's events reach
// the page's emit. Every *.localhost name goes to the harness's one port.
import { mkdtemp, rm } from 'node:fs/promises';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { chromium } from 'playwright-core';

export const PAGE_ORIGIN = 'http://tarnwick.localhost';
const IPC_BASE = 'http://ipc.localhost';
const IMAGE_BASE = 'http://ddimg.localhost';

/**
 * @param {{ port: number, invokeKey: string }} harness
 */
export async function open_browser(harness) {
  const profile = await mkdtemp(join(tmpdir(), 'tarnwick-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: '/usr/bin/chromium',
    headless: true,
    timeout: 30_000,
    args: [
      '--no-sandbox',
      '--disable-gpu',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      `--host-resolver-rules=MAP *.localhost 127.0.0.1:${harness.port}`,
    ],
  });
  context.setDefaultTimeout(15_000);

  await context.addInitScript(
    ({ origin, bridge }) => {
      // Only the top frame of our own origin gets the bridge, as in the window.
      if (window.top === window && location.origin === origin) window.__TARNWICK__ = bridge;
    },
    { origin: PAGE_ORIGIN, bridge: { invokeKey: harness.invokeKey, ipcBase: IPC_BASE, imageBase: IMAGE_BASE } },
  );

  const page = context.pages()[0] ?? (await context.newPage());
  const stop_events = forward_events(harness, page);

  return {
    context,
    page,
    async close() {
      stop_events();
      await context.close();
      await rm(profile, { recursive: true, force: true });
    },
  };
}

/**
 * Reads the harness's server-sent events and hands each to the page's emit,
 * as the window host does. Answers a function that stops the stream.
 */
export function forward_events(harness, page) {
  let stopped = false;
  const stream = request({
    host: '127.0.0.1',
    port: harness.port,
    method: 'GET',
    path: '/__events',
    headers: { Host: 'ipc.localhost', Accept: 'text/event-stream', 'Tarnwick-Invoke-Key': harness.invokeKey },
  });
  stream.on('response', (response) => {
    response.setEncoding('utf8');
    let pending = '';
    response.on('data', (text) => {
      pending += text.replace(/\r\n?/g, '\n');
      let end;
      while ((end = pending.indexOf('\n\n')) >= 0) {
        const event = parse_event(pending.slice(0, end));
        pending = pending.slice(end + 2);
        if (event && !stopped) {
          page
            .evaluate(([name, payload]) => window.__TARNWICK__?.emit?.(name, payload), [event.name, event.payload])
            .catch(() => {
              // The page may be navigating or closed; an event then is lost,
              // as it would be in the window.
            });
        }
      }
    });
  });
  stream.on('error', () => {});
  stream.end();
  return () => {
    stopped = true;
    stream.destroy();
  };
}

// One event block: "event: NAME" with "data: JSON", or data alone holding
// {name, payload}.
export function parse_event(block) {
  let name = null;
  const data = [];
  for (const line of block.split('\n')) {
    if (line.startsWith(':')) continue;
    const colon = line.indexOf(':');
    const field = colon < 0 ? line : line.slice(0, colon);
    const value = colon < 0 ? '' : line.slice(colon + 1).replace(/^ /, '');
    if (field === 'event') name = value;
    else if (field === 'data') data.push(value);
  }
  if (data.length === 0) return null;
  let payload;
  try {
    payload = JSON.parse(data.join('\n'));
  } catch {
    return null;
  }
  if (name !== null) return { name, payload };
  if (payload && typeof payload === 'object' && typeof payload.name === 'string') {
    return { name: payload.name, payload: payload.payload ?? null };
  }
  return null;
}

/** Keeps {command, args} of every command the page sends, in `calls`. */
export function record_page_calls(page, calls) {
  page.on('request', (sent) => {
    const url = new URL(sent.url());
    if (url.host === 'ipc.localhost' && sent.method() === 'POST') {
      calls.push({ command: url.pathname.slice(1), args: JSON.parse(sent.postData() ?? 'null') });
    }
  });
}

/**
 * Opens the page on the harness and signs in through the fake service, up to
 * the tab bar; `calls`, when given, keeps the commands the page sends.
 */
export async function open_signed_in(harness, calls = null) {
  const browser = await open_browser(harness);
  if (calls) record_page_calls(browser.page, calls);
  await browser.page.goto(`${PAGE_ORIGIN}/`);
  await browser.page.getByRole('button', { name: 'Sign in with Discord', exact: true }).click();
  await browser.page.getByRole('button', { name: 'Profile', exact: true }).waitFor();
  return browser;
}

/**
 * A picture of the whole view: the page itself does not scroll (its main
 * area does), so the window is made as tall as the main area's content for
 * the picture, then put back.
 */
export async function view_screenshot(page, path) {
  const size = page.viewportSize();
  const hidden = await page.evaluate(() => {
    const main = document.querySelector('main.main');
    return main ? Math.max(0, main.scrollHeight - main.clientHeight) : 0;
  });
  if (hidden > 0) await page.setViewportSize({ width: size.width, height: size.height + hidden });
  try {
    await page.screenshot({ path });
  } finally {
    if (hidden > 0) await page.setViewportSize(size);
  }
}

/** Ends a flow file's world in reverse order of starting; absent parts are skipped. */
export async function close_world({ browser, harness, peers, service, data_dir }) {
  await browser?.close();
  await harness?.stop();
  await peers?.stop();
  await service?.close();
  if (data_dir) await rm(data_dir, { recursive: true, force: true });
}
