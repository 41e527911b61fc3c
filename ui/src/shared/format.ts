// Number, time and rank texts that several views share.
import { queue_name } from './tables';

export { queue_name };

const VERSION = /^(\d+)\.(\d+)\.(\d+)$/;

// "1.7.0" shows as "V1.7", "1.7.2" as "V1.7.2"; anything else unchanged.
export function format_version(text: string): string {
  const parts = VERSION.exec(text.trim());
  if (!parts) return text;
  const [, major, minor, patch] = parts;
  return `V${major}.${minor}${patch === '0' ? '' : `.${patch}`}`;
}

// Rounds before it picks the unit, so 999,500 reads "1.0M", never "1000K",
// and 9,960,000 reads "10M", never "10.0M".
export function compact_number(n: number): string {
  if (n < 1_000) return String(n);
  const thousands = Math.round(n / 1_000);
  if (thousands < 1_000) return `${thousands}K`;
  const tenths = Math.round(n / 100_000);
  if (tenths < 100) return `${(tenths / 10).toFixed(1)}M`;
  return `${Math.round(n / 1_000_000)}M`;
}

// now is a parameter only so that tests need no clock of their own.
// Rounding carries over into the next unit: 59.5 minutes read "1h ago" and
// 23.6 hours "1d ago".
export function time_ago(ms: number, now: number = Date.now()): string {
  const seconds = Math.max(0, (now - ms) / 1000);
  const minutes = Math.max(1, Math.round(seconds / 60));
  if (minutes < 60) return `${minutes}m ago`;
  const hours = Math.round(seconds / 3_600);
  if (hours < 24) return `${hours}h ago`;
  const days = Math.max(1, Math.round(seconds / 86_400));
  if (days < 30) return `${days}d ago`;
  return new Date(ms).toLocaleDateString();
}

export function game_duration(seconds: number): string {
  const whole = Math.max(0, Math.floor(seconds));
  return `${Math.floor(whole / 60)}:${String(whole % 60).padStart(2, '0')}`;
}

export function kda_ratio(kills: number, deaths: number, assists: number): string {
  return deaths === 0 ? 'Perfect' : ((kills + assists) / deaths).toFixed(2);
}

export function win_rate(wins: number, losses: number): number {
  const games = wins + losses;
  return games === 0 ? 0 : Math.round((100 * wins) / games);
}

const APEX_TIERS = new Set(['MASTER', 'GRANDMASTER', 'CHALLENGER']);

// "GOLD", "II" shows as "Gold II"; the apex tiers have no division.
export function format_tier(tier: string, division: string): string {
  const name = tier.charAt(0).toUpperCase() + tier.slice(1).toLowerCase();
  return APEX_TIERS.has(tier.toUpperCase()) ? name : `${name} ${division}`;
}

export function is_apex_tier(tier: string): boolean {
  return APEX_TIERS.has(tier.toUpperCase());
}

export function percent(x: number | null | undefined): string {
  if (x == null || !Number.isFinite(x)) return '–';
  return `${(x * 100).toFixed(1)}%`;
}
