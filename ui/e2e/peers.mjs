// The fake League client, Live Client Data server, op.gg MCP and Data Dragon
// of tests/peers in one process (tarnwick-peers), and its control port.
import { spawn } from 'node:child_process';
import { existsSync } from 'node:fs';
import { request } from 'node:http';
import { join, resolve } from 'node:path';
import { createInterface } from 'node:readline';

import { harness_binary } from './harness.mjs';

const START_TIMEOUT_MS = 20_000;

function peers_binary() {
  if (process.env.TARNWICK_PEERS) return process.env.TARNWICK_PEERS;
  const beside = resolve(harness_binary(), '..', 'tarnwick-peers');
  if (!existsSync(beside)) throw new Error(`tarnwick-peers not found beside the harness (${beside}): build the tests`);
  return beside;
}

/**
 * Starts the peers with the League install folder and root PEM under `dir`.
 * Their standard input is a pipe: when this process goes, they go too.
 */
export async function start_peers(dir) {
  const league_dir = join(dir, 'league');
  const root_pem = join(dir, 'league-root.pem');
  const child = spawn(peers_binary(), ['--league-dir', league_dir, '--root-pem', root_pem, '--max-seconds', '600'], {
    stdio: ['pipe', 'pipe', 'inherit'],
  });
  const exited = new Promise((done) => child.once('exit', done));
  const stop = async () => {
    child.stdin.end();
    const timer = setTimeout(() => child.kill('SIGKILL'), 5_000);
    await exited;
    clearTimeout(timer);
  };
  const greeting = await new Promise((done, fail) => {
    const timer = setTimeout(() => fail(new Error('tarnwick-peers did not start in time')), START_TIMEOUT_MS);
    createInterface({ input: child.stdout }).once('line', (line) => {
      clearTimeout(timer);
      done(line);
    });
    child.once('exit', (code) => fail(new Error(`tarnwick-peers ended early (${code})`)));
  }).catch(async (error) => {
    await stop();
    throw error;
  });
  const ports = JSON.parse(greeting);
  const control = (method, path, body) => control_call(ports.control, method, path, body);
  return { ...ports, league_dir, root_pem, control, stop };
}

function control_call(port, method, path, body) {
  return new Promise((done, fail) => {
    const text = body === undefined ? '' : JSON.stringify(body);
    const call = request(
      { host: '127.0.0.1', port, method, path, headers: { 'Content-Type': 'application/json', 'Content-Length': Buffer.byteLength(text) }, timeout: 15_000 },
      (response) => {
        const chunks = [];
        response.on('data', (chunk) => chunks.push(chunk));
        response.on('end', () => {
          const answer = Buffer.concat(chunks).toString('utf8');
          if (response.statusCode === 200) done(JSON.parse(answer));
          else fail(new Error(`peer control ${method} ${path}: ${response.statusCode} ${answer}`));
        });
      },
    );
    call.on('timeout', () => call.destroy(new Error(`peer control ${path} timed out`)));
    call.on('error', fail);
    call.end(text);
  });
}
