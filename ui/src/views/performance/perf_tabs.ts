import { STORAGE_KEYS, read_text, write_text } from '../../shared/storage';

export type PerfTab = 'overview' | 'progress' | 'compare';

export const PERF_TABS: readonly { key: PerfTab; label: string }[] = [
  { key: 'overview', label: 'Overview' },
  { key: 'progress', label: 'Progress' },
  { key: 'compare', label: 'Compare' },
];

export function stored_perf_tab(): PerfTab {
  const stored = read_text(STORAGE_KEYS.perfTab);
  return PERF_TABS.some((tab) => tab.key === stored) ? (stored as PerfTab) : 'overview';
}

export function store_perf_tab(tab: PerfTab): void {
  write_text(STORAGE_KEYS.perfTab, tab);
}
