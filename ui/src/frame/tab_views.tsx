import { type ComponentType, type LazyExoticComponent, Suspense, lazy } from 'react';

import type { ViewKey } from './tabs';

// Each built view is a chunk of its own, loaded the first time its tab
// opens, so the frame's start-up bundle does not grow with the views.
const BUILT: Partial<Record<ViewKey, LazyExoticComponent<ComponentType>>> = {
  profile: lazy(() => import('../views/profile/profile_view')),
  game: lazy(() => import('../views/game/game_view')),
  champselect: lazy(() => import('../views/champselect/champ_select_view')),
  performance: lazy(() => import('../views/performance/performance_view')),
  live: lazy(() => import('../views/live/live_game_view')),
  champions: lazy(() => import('../views/champions/champions_view')),
  tierlist: lazy(() => import('../views/tierlist/tier_list_view')),
  settings: lazy(() => import('../views/settings/settings_view')),
  about: lazy(() => import('../views/about/about_view')),
};

// The views still to be built stand empty; the frame already mounts,
// unmounts and lays them out.
const NARROW_VIEWS: ReadonlySet<ViewKey> = new Set(['settings', 'about']);

export function TabView({ view }: { view: ViewKey }) {
  const View = BUILT[view];
  if (!View) return <div className={NARROW_VIEWS.has(view) ? 'view narrow' : 'view'} data-view={view} />;
  return (
    <Suspense fallback={null}>
      <View />
    </Suspense>
  );
}
