// A fake Tarnwick service for the browser tests, on 127.0.0.1: the sign-in
// endpoints (the start page redirects the browser straight back to the
// program's callback, as the real one does once Discord is done), account
// status, Riot ID, sign-out, the Riot pass-through's account lookup, the
// settings share links, the tier list and the patch changes, the rank
// history and the comparison friends and opt-in; and the Riot pass-through,
// the name search and Data Dragon from the documents of riot_world.mjs.
// Tests change `state` (and `world`) to script it.
import { createHash } from 'node:crypto';
import { createServer } from 'node:http';

import { DATA_VERSION, answer_riot, champion_document, data_file, name_search, plain_png, player_named, riot_world } from './riot_world.mjs';

export const SESSION_TOKEN = 'e2e-session-token';

/**
 * @returns {Promise<{ url: string, state: object, world: object, release_held: () => void, reset: () => void, close: () => Promise<void>, reopen: () => Promise<void> }>}
 */
export async function start_fake_service(world_options = {}) {
  const world = riot_world(world_options);
  const initial_state = () => ({
    account: { discordId: '248163264128256512', username: 'Ann', avatarUrl: null, riotId: null, status: 'approved', isAdmin: false },
    hold_start: false, // the start page does not answer (a user still on Discord's page)
    riot_rejects: false, // the Riot pass-through answers 401 (a revoked session)
    unknown_riot_ids: ['nobody#euw'], // Riot IDs the account lookup does not know (lower case)
    share_links: [], // the signed-in user's settings share links {id, url, expiresAt}
    tierlists: {}, // role -> the tier-list answer of /tierlist
    patch_changes: null, // the answer of /patch-changes
    unpublished: [], // match ids Riot does not publish yet (404)
    hold_ranked_ids: false, // ranked id pages wait for release_held()
    hold_versions: false, // Data Dragon's version list waits for release_held() (a slow first start)
    aliases: {}, // Riot ID (lower case) -> roster puuid, for players named otherwise in a test
    bare: [], // roster puuids answered with no masteries and no games
    rank_history: {}, // puuid -> snapshots of /rank-history
    friends: [], // the answer's list of /compare/friends
    opt_in: false, // the signed-in user's comparison consent
    opt_in_fails: false, // PUT /compare/opt-in answers 500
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
      state.requests.push({ method: request.method, path: url.pathname, query: url.search, body });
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
          const riot_id = `${decodeURIComponent(lookup[1])}#${decodeURIComponent(lookup[2])}`;
          if (state.unknown_riot_ids.includes(riot_id.toLowerCase())) return json(response, 404, { status: { status_code: 404 } });
          // A roster player answers with Riot's own spelling; anyone else
          // with the one puuid of players outside the fixtures.
          const alias = state.aliases[riot_id.toLowerCase()];
          if (alias) {
            return json(response, 200, { puuid: alias, gameName: decodeURIComponent(lookup[1]), tagLine: decodeURIComponent(lookup[2]) });
          }
          const known = player_named(riot_id);
          if (known) return json(response, 200, { puuid: known.puuid, gameName: known.gameName, tagLine: known.tagLine });
          return json(response, 200, {
            puuid: 'e2e-puuid',
            gameName: decodeURIComponent(lookup[1]),
            tagLine: decodeURIComponent(lookup[2]),
          });
        }
        const riot_path = url.pathname.replace(/^\/riot\/[a-z0-9]+/, '');
        if (state.bare.some((puuid) => riot_path.includes(`/by-puuid/${puuid}/`)) && /\/(top|ids)$/.test(riot_path)) {
          return json(response, 200, []);
        }
        const answer = answer_riot(world, riot_path, url.searchParams, state.unpublished);
        if (answer && state.hold_ranked_ids && riot_path.endsWith('/ids') && url.searchParams.has('queue')) {
          held.push(() => json(response, answer[0], answer[1]));
          return;
        }
        if (answer) return json(response, answer[0], answer[1]);
      }
      if (route === 'GET /search') {
        if (!authorised(request)) return json(response, 401, { error: 'unauthorized' });
        return json(response, 200, name_search(url.searchParams.get('q') ?? ''));
      }
      if (route === 'GET /api/versions.json') {
        if (state.hold_versions) held.push(() => json(response, 200, [DATA_VERSION]));
        else json(response, 200, [DATA_VERSION]);
        return;
      }
      const data = url.pathname.match(/^\/cdn\/([0-9.]+)\/data\/en_US\/(?:(champion|item|summoner|runesReforged)|champion\/([A-Za-z0-9]+))\.json$/);
      if (request.method === 'GET' && data?.[1] === DATA_VERSION) {
        return json(response, 200, data[2] ? data_file(`${data[2]}.json`) : champion_document(data[3]));
      }
      if (request.method === 'GET' && /^\/(cdn|latest)\/.+\.png$/.test(url.pathname)) {
        response.writeHead(200, { 'Content-Type': 'image/png' });
        return response.end(plain_png(url.pathname));
      }
      if (route === 'GET /tierlist' && state.tierlists[url.searchParams.get('role')]) {
        return json(response, 200, state.tierlists[url.searchParams.get('role')]);
      }
      if (route === 'GET /patch-changes' && state.patch_changes) return json(response, 200, state.patch_changes);
      if (route === 'GET /rank-history') {
        if (!authorised(request)) return json(response, 401, { error: 'unauthorized' });
        return json(response, 200, { snapshots: state.rank_history[url.searchParams.get('puuid')] ?? [] });
      }
      if (route === 'GET /compare/friends') {
        if (!authorised(request)) return json(response, 401, { error: 'unauthorized' });
        return json(response, 200, { friends: state.friends });
      }
      if (route === 'GET /compare/opt-in' || route === 'PUT /compare/opt-in') {
        if (!authorised(request)) return json(response, 401, { error: 'unauthorized' });
        if (request.method === 'PUT') {
          if (state.opt_in_fails) return json(response, 500, { error: 'The consent could not be saved.' });
          state.opt_in = JSON.parse(body).on === true;
        }
        return json(response, 200, { on: state.opt_in });
      }
      if (route === 'GET /settings-share') {
        if (!authorised(request)) return json(response, 401, { error: 'unauthorized' });
        return json(response, 200, { links: state.share_links });
      }
      const share = url.pathname.match(/^\/settings-share\/([a-z2-9]{10})$/);
      if (share && request.method === 'DELETE') {
        if (!authorised(request)) return json(response, 401, { error: 'unauthorized' });
        state.share_links = state.share_links.filter((link) => link.id !== share[1]);
        return json(response, 200, { ok: true });
      }
      json(response, 404, { error: 'not found' });
    });
  });

  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  const { port } = server.address();
  return {
    url: `http://127.0.0.1:${port}`,
    state,
    world,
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
