// A fake back end on 127.0.0.1 that speaks the page's command protocol: POST
// /{command} with a JSON body and the invoke key, answered 200 with JSON or
// non-2xx with the error text. It records every call so tests can assert on
// what the page sent, and installs itself as the page's bridge.
import { createServer } from 'node:http';
import type { AddressInfo } from 'node:net';

export const TEST_INVOKE_KEY = 'test-invoke-key';

export interface IpcCall {
  command: string;
  args: unknown;
}

// A handler answers a value, or throws a string to fail the call with it.
export type IpcHandler = (args: Record<string, unknown>) => unknown;

export interface FakeIpc {
  base: string;
  calls: IpcCall[];
  handlers: Map<string, IpcHandler>;
  count(command: string): number;
  close(): Promise<void>;
}

export async function start_fake_ipc(handlers: Record<string, IpcHandler> = {}): Promise<FakeIpc> {
  const calls: IpcCall[] = [];
  const table = new Map(Object.entries(handlers));

  const server = createServer((request, response) => {
    const chunks: Buffer[] = [];
    request.on('data', (chunk: Buffer) => chunks.push(chunk));
    request.on('end', () => {
      void (async () => {
        const reply = (status: number, body: string) => {
          response.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8' });
          response.end(body);
        };
        if (request.method !== 'POST' || request.headers['tarnwick-invoke-key'] !== TEST_INVOKE_KEY) {
          return reply(403, 'forbidden');
        }
        if (request.headers['content-type'] !== 'application/json') {
          return reply(400, 'expected application/json');
        }
        const command = decodeURIComponent((request.url ?? '/').slice(1));
        let args: Record<string, unknown>;
        try {
          args = JSON.parse(Buffer.concat(chunks).toString('utf8')) as Record<string, unknown>;
        } catch {
          return reply(400, 'body is not JSON');
        }
        calls.push({ command, args });
        const handler = table.get(command);
        if (!handler) return reply(404, `unknown command ${command}`);
        try {
          const value = await handler(args);
          response.writeHead(200, { 'Content-Type': 'application/json' });
          response.end(JSON.stringify(value ?? null));
        } catch (failure) {
          reply(500, String(failure));
        }
      })();
    });
  });

  // The page's fetch keeps idle connections for its next call. Were the
  // server to close them after its own idle time (5 s by default), a call
  // made just then, as on a busy machine with a slow test, would go out on a
  // closing socket and fail as "fetch failed". Only the client closes them;
  // close() ends whatever is left.
  server.keepAliveTimeout = 0;
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address() as AddressInfo;
  const base = `http://127.0.0.1:${port}`;
  window.__TARNWICK__ = { invokeKey: TEST_INVOKE_KEY, ipcBase: base, imageBase: 'http://ddimg.localhost' };

  return {
    base,
    calls,
    handlers: table,
    count: (command) => calls.filter((call) => call.command === command).length,
    close: () =>
      new Promise<void>((resolve) => {
        server.closeAllConnections();
        server.close(() => resolve());
      }),
  };
}

// A promise with its resolve and reject in hand, to hold a call open.
export function gate<T = void>() {
  let open!: (value: T) => void;
  let fail!: (reason: unknown) => void;
  const promise = new Promise<T>((resolve, reject) => {
    open = resolve;
    fail = reject;
  });
  return { promise, open, fail };
}
