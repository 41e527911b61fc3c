// The texts of the League settings transfer.
import type { ApplyOutcome, SettingsCategoryPreview } from '../../api/types';

export function plural(count: number, word: string): string {
  return `${count} ${word}${count === 1 ? '' : 's'}`;
}

export function initially_chosen(categories: readonly SettingsCategoryPreview[]): Set<string> {
  return new Set(categories.filter((c) => c.defaultOn && c.changes > 0).map((c) => c.category));
}

export function chosen_total(categories: readonly SettingsCategoryPreview[], chosen: ReadonlySet<string>): number {
  return categories.filter((c) => chosen.has(c.category)).reduce((sum, c) => sum + c.changes, 0);
}

export function category_state(c: SettingsCategoryPreview): string {
  if (!c.inFile) return 'not in this file';
  if (c.changes === 0) return 'same as yours';
  return plural(c.changes, 'change');
}

export function total_text(total: number): string {
  if (total === 0) return 'Nothing selected changes your settings.';
  return `This changes ${plural(total, 'setting')} in your League client. Your current settings are backed up first, and Undo last settings change puts them back.`;
}

export function apply_message(outcome: ApplyOutcome): { text: string; error: boolean } {
  if (outcome.changed === 0) return { text: 'Nothing to change: your settings already match.', error: false };
  let text = `Done: ${plural(outcome.changed, 'setting')} changed in your League client. They apply to your next game.`;
  if (outcome.notApplied > 0) text += ` ${outcome.notApplied} couldn't be applied.`;
  text += ' Changed your mind? Use Undo last settings change.';
  return { text, error: outcome.notApplied > 0 };
}

// A time from the back end in local date and time; text that is no time is
// shown unchanged.
export function local_date_time(text: string): string {
  const time = Date.parse(text);
  return Number.isNaN(time) ? text : new Date(time).toLocaleString();
}

export function local_date(text: string | null | undefined): string {
  if (!text) return '';
  const time = Date.parse(text);
  return Number.isNaN(time) ? '' : new Date(time).toLocaleDateString();
}
