// One fake back end per test, with everything a page test leaves behind put
// away after it: the rendered tree, the page's answer cache, local storage and
// the fake's server.
import { cleanup } from '@testing-library/react';
import { afterEach } from 'vitest';

import { clear_page_cache } from '../api/page_cache';
import { type FakeIpc, type IpcHandler, start_fake_ipc } from './fake_ipc';

export interface FakeBackEnd {
  // The fake the running test started; throws when it started none.
  readonly ipc: FakeIpc;
  // Starts the fake (closing one this test started before) and installs it
  // as the page's bridge.
  start(handlers?: Record<string, IpcHandler>): Promise<FakeIpc>;
}

// Call at the top of a test file (or a describe block): registers the
// clean-up for every test in that scope.
export function fake_back_end_per_test(): FakeBackEnd {
  let current: FakeIpc | null = null;
  afterEach(async () => {
    cleanup();
    clear_page_cache();
    window.localStorage.clear();
    await current?.close();
    current = null;
  });
  return {
    get ipc() {
      if (!current) throw new Error('no fake back end was started in this test');
      return current;
    },
    async start(handlers = {}) {
      await current?.close();
      current = await start_fake_ipc(handlers);
      return current;
    },
  };
}
