// One category of a settings preview, for the Settings view's tests.
import type { SettingsCategoryPreview } from '../api/types';

export const category = (category: string, changes: number, extra: Partial<SettingsCategoryPreview> = {}): SettingsCategoryPreview => ({
  category,
  label: category,
  detail: `${category} detail`,
  note: null,
  defaultOn: true,
  inFile: true,
  changes,
  summary: [],
  ...extra,
});
