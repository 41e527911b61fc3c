// A frame for rendering one view alone: the static data, the players and
// the frame's callbacks as spies, without the application body.
import { render } from '@testing-library/react';
import type { ReactElement } from 'react';
import { vi } from 'vitest';

import type { StaticData } from '../api/types';
import { type FrameApi, FrameContext } from '../frame/frame_context';
import { DEFAULT_CLIENT_STATUS } from '../frame/tabs';

export const TEST_STATIC: StaticData = {
  version: '15.1.1',
  champions: { '1': { id: 'Annie', name: 'Annie' }, '2': { id: 'Olaf', name: 'Olaf' } },
  items: {},
  spells: {},
  runes: {},
  trees: [],
  champion_tags: {},
  item_info: {},
};

export function test_frame(overrides: Partial<FrameApi> = {}): FrameApi {
  const me = { puuid: 'me', platform: 'euw1', label: 'Me#EUW' };
  return {
    account: { discordId: '1', username: 'Ann', avatarUrl: null, riotId: 'Me#EUW', status: 'approved', isAdmin: false },
    settings: { gameName: 'Me', tagLine: 'EUW', platform: 'euw1', puuid: 'me', serverUrl: 'https://api.tarnwick.gg' },
    identity: me,
    viewed: me,
    staticData: TEST_STATIC,
    client: DEFAULT_CLIENT_STATUS,
    game: null,
    profileRound: 0,
    perfPlayer: null,
    tierSelection: null,
    buildReports: new Map(),
    openPlayer: vi.fn(),
    openGame: vi.fn(),
    backFromGame: vi.fn(),
    adoptSettings: vi.fn(),
    setPerfPlayer: vi.fn(),
    openChampion: vi.fn(),
    reportBuild: vi.fn(),
    showPlayer: vi.fn(),
    openProfile: vi.fn(),
    viewPerformance: vi.fn(),
    refreshPlayerData: vi.fn(),
    signOut: vi.fn(),
    ...overrides,
  };
}

export function render_in_frame(view: ReactElement, frame: FrameApi = test_frame()) {
  return { frame, ...render(<FrameContext.Provider value={frame}>{view}</FrameContext.Provider>) };
}
