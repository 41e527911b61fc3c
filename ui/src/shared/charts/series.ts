// Statistics over a player's games in order, oldest first.

export const ROLLING_WINDOW = 10;

// The mean of the last ten values at each position, once ten have been seen;
// a gap repeats the current mean when the window is full, else stays a gap.
export function rolling_average(values: readonly (number | null)[], window = ROLLING_WINDOW): (number | null)[] {
  const held: number[] = [];
  let sum = 0;
  return values.map((value) => {
    if (value !== null && Number.isFinite(value)) {
      held.push(value);
      sum += value;
      if (held.length > window) sum -= held.shift() as number;
    }
    return held.length === window ? sum / window : null;
  });
}

export interface Halves {
  k: number;
  old: number;
  recent: number;
}

// The mean of the first and of the last k values, k = min(10, n / 2); none
// below 5 values.
export function halves(values: readonly number[]): Halves | null {
  const k = Math.min(ROLLING_WINDOW, Math.floor(values.length / 2));
  if (k < 5) return null;
  const mean = (part: readonly number[]) => part.reduce((a, b) => a + b, 0) / part.length;
  return { k, old: mean(values.slice(0, k)), recent: mean(values.slice(values.length - k)) };
}
