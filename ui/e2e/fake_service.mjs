// A fake Tarnwick service for the browser tests, on 127.0.0.1: the sign-in
// endpoints (the start page redirects the browser straight back to the
// program's callback, as the real one does once Discord is done), account
// status, Riot ID, sign-out, and the Riot pass-through's account lookup.
// Tests change `state` to script it.
import { createHash } from 'node:crypto';
import { createServer } from 'node:http';

export const SESSION_TOKEN = 'e2e-session-token';

/**
 * @returns {Promise<{ url: string, state: object, release_held: () => void, reset: () => void, close: () => Promise<void>, reopen: () => Promise<void> }>}
 */
export async function start_fake_service() {
  const initial_state = () => ({
    account: { discordId: '248163264128256512', username: 'Ann', avatarUrl: null, riotId: null, status: 'approved', isAdmin: false },
    hold_start: false, // the start page does not answer (a user still on Discord's page)
    riot_rejects: false, // the Riot pass-through answers 401 (a revoked session)
    requests: [],
  });
  const state = initial_state();
  const codes = new Map(); // code -> challenge
  const held = [];
  let next_code = 1;

  const json = (response, status, body) => {
    response.writeHead(status, { 'Content-Type': 'application/json' });
    response.end(JSON.stringify(body));
  };
  const authorised = (request) => request.headers.authorization === `Bearer ${SESSION_TOKEN}`;

  const server = createServer((request, response) => {
    const chunks = [];
    request.on('data', (chunk) => chunks.push(chunk));
    request.on('end', () => {
      const url = new URL(request.url ?? '/', 'http://127.0.0.1');
      const body = Buffer.concat(chunks).toString('utf8');
      state.requests.push({ method: request.method, path: url.pathname, body });
      const route = `${request.method} ${url.pathname}`;

      if (route === 'GET /auth/discord/start') {
        const code = `e2e-discord-code-${String(next_code++).padStart(6, '0')}`;
        codes.set(code, url.searchParams.get('challenge'));
        const answer = () => {
          response.writeHead(302, { Location: `http://127.0.0.1:${url.searchParams.get('port')}/callback?code=${code}` });
          response.end();
        };
        if (state.hold_start) held.push(answer);
        else answer();
        return;
      }
      if (route === 'POST /auth/exchange') {
        let sent;
        try {
          sent = JSON.parse(body);
        } catch {
          return json(response, 400, { error: 'invalid_request' });
        }
        const challenge = createHash('sha256').update(String(sent.verifier)).digest('base64url');
        if (codes.get(sent.code) !== challenge) return json(response, 400, { error: 'invalid_grant' });
        codes.delete(sent.code);
        return json(response, 200, { status: state.account.status, session: SESSION_TOKEN, account: state.account });
      }
      if (route === 'GET /auth/status') {
        if (!authorised(request)) return json(response, 401, { error: 'unauthorized' });
        return json(response, 200, { status: state.account.status, account: state.account });
      }
      if (route === 'POST /auth/riot-id') {
        if (!authorised(request)) return json(response, 401, { error: 'unauthorized' });
        state.account = { ...state.account, riotId: JSON.parse(body).riotId };
        return json(response, 200, { ok: true });
      }
      if (route === 'POST /auth/signout') return json(response, 200, { ok: true });
      if (url.pathname.startsWith('/riot/')) {
        if (state.riot_rejects || !authorised(request)) return json(response, 401, { error: 'unauthorized' });
        const lookup = url.pathname.match(/\/riot\/account\/v1\/accounts\/by-riot-id\/([^/]+)\/([^/]+)$/);
        if (lookup) {
          return json(response, 200, {
            puuid: 'e2e-puuid',
            gameName: decodeURIComponent(lookup[1]),
            tagLine: decodeURIComponent(lookup[2]),
          });
        }
      }
      json(response, 404, { error: 'not found' });
    });
  });

  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  const { port } = server.address();
  return {
    url: `http://127.0.0.1:${port}`,
    state,
    release_held() {
      for (const answer of held.splice(0)) answer();
    },
    // Back to the state it started in, so no test depends on another's changes.
    reset() {
      for (const answer of held.splice(0)) answer();
      Object.assign(state, initial_state());
    },
    close: () =>
      new Promise((done) => {
        for (const answer of held.splice(0)) answer();
        server.closeAllConnections();
        server.close(() => done());
      }),
    // Listens again on the same port after close().
    reopen: () => new Promise((done) => server.listen(port, '127.0.0.1', done)),
  };
}
