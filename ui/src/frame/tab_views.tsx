import type { ViewKey } from './tabs';

// The views the tabs show. Each stands empty until its own screen is built;
// the frame already mounts, unmounts and lays them out.
const NARROW_VIEWS: ReadonlySet<ViewKey> = new Set(['settings', 'about']);

export function TabView({ view }: { view: ViewKey }) {
  return <div className={NARROW_VIEWS.has(view) ? 'view narrow' : 'view'} data-view={view} />;
}
