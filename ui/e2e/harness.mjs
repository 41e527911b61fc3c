// Starts the test harness: the real back end's dispatcher, the packed page
// and the image scheme on one loopback port, told apart by Host header. It
// prints its address and then the page's invoke key, one per line.
import { spawn } from 'node:child_process';
import { existsSync } from 'node:fs';
import { writeFile } from 'node:fs/promises';
import { request } from 'node:http';
import { dirname, join, resolve } from 'node:path';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';

const REPO = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const CANDIDATES = [
  'build/release/tests/tarnwick-harness',
  'build/release/tests/harness/tarnwick-harness',
  'build/release/tarnwick-harness',
];
const START_TIMEOUT_MS = 20_000;

export function harness_binary() {
  if (process.env.TARNWICK_HARNESS) return process.env.TARNWICK_HARNESS;
  const found = CANDIDATES.map((path) => resolve(REPO, path)).find((path) => existsSync(path));
  if (!found) {
    throw new Error(`tarnwick-harness not found: set TARNWICK_HARNESS or build it (looked in ${CANDIDATES.join(', ')})`);
  }
  return found;
}

/**
 * @param {{ dataDir: string, configFile?: string }} options
 * @returns {Promise<{ origin: string, port: number, invokeKey: string, stop: () => Promise<void>, stderr_lines: string[] }>}
 */
export async function start_harness({ dataDir, configFile }) {
  const args = ['--data-dir', dataDir, ...(configFile ? ['--config', configFile] : [])];
  const child = spawn(harness_binary(), args, { stdio: ['ignore', 'pipe', 'pipe'] });
  // Passed through, and kept: the harness notes the links it was asked to
  // open there ("open_web_link {url}").
  const stderr_lines = [];
  createInterface({ input: child.stderr }).on('line', (line) => {
    stderr_lines.push(line);
    process.stderr.write(`${line}\n`);
  });
  const exited = new Promise((done) => child.once('exit', done));
  const stop = async () => {
    if (child.exitCode === null && child.signalCode === null) child.kill('SIGTERM');
    const timer = setTimeout(() => child.kill('SIGKILL'), 5_000);
    await exited;
    clearTimeout(timer);
  };

  try {
    const [origin, invokeKey] = await first_lines(child, 2);
    const port = Number(new URL(origin).port);
    if (!origin.startsWith('http://127.0.0.1:') || !port || !invokeKey) {
      throw new Error(`unexpected harness greeting: ${JSON.stringify([origin, invokeKey])}`);
    }
    return { origin, port, invokeKey, stop, stderr_lines };
  } catch (error) {
    await stop();
    throw error;
  }
}

function first_lines(child, count) {
  return new Promise((done, fail) => {
    const lines = [];
    const reader = createInterface({ input: child.stdout });
    const timer = setTimeout(() => fail(new Error('harness did not start in time')), START_TIMEOUT_MS);
    const finish = (error) => {
      clearTimeout(timer);
      reader.removeAllListeners('line');
      if (error) fail(error);
      else done(lines);
    };
    reader.on('line', (line) => {
      lines.push(line.trim());
      if (lines.length === count) finish();
    });
    child.once('exit', (code, signal) => finish(new Error(`harness ended early (${code ?? signal})`)));
    child.once('error', finish);
  });
}

/**
 * Calls a command the way the page does, from Node: for checking what the
 * page shows against the back end's own answer.
 */
export function harness_command(harness, command, args = {}) {
  return new Promise((done, fail) => {
    const body = JSON.stringify(args);
    const call = request(
      {
        host: '127.0.0.1',
        port: harness.port,
        method: 'POST',
        path: `/${command}`,
        headers: {
          Host: 'ipc.localhost',
          Origin: 'http://tarnwick.localhost',
          'Content-Type': 'application/json',
          'Content-Length': Buffer.byteLength(body),
          'Tarnwick-Invoke-Key': harness.invokeKey,
        },
        timeout: 10_000,
      },
      (response) => {
        const chunks = [];
        response.on('data', (chunk) => chunks.push(chunk));
        response.on('end', () => {
          const text = Buffer.concat(chunks).toString('utf8');
          if (response.statusCode === 200) done(JSON.parse(text));
          else fail(new Error(`${command} failed with ${response.statusCode}: ${text}`));
        });
      },
    );
    call.on('timeout', () => call.destroy(new Error(`${command} timed out`)));
    call.on('error', fail);
    call.end(body);
  });
}

/**
 * Writes a harness configuration in `dir` that points every outside address
 * at the fake service, so nothing leaves the machine, but for the addresses
 * in `others` (another fake's); answers its path.
 */
export async function fake_peer_config(dir, service_url, others = {}) {
  const config = join(dir, 'harness-config.json');
  await writeFile(
    config,
    JSON.stringify({
      serverUrl: service_url,
      dataDragonBase: service_url,
      communityDragonBase: service_url,
      opggMcpUrl: `${service_url}/mcp`,
      liveClientBase: service_url,
      updateManifestUrl: `${service_url}/updates/latest.json`,
      leagueInstallDir: join(dir, 'no-league'),
      ...others,
    }),
  );
  return config;
}
