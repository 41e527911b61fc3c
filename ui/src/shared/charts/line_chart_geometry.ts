// Where a LineChart puts things: a drawing as wide as the chart is on the
// page (600 until it is measured), the plot from x 48 to 12 short of the
// right edge, values from y 10 down to height - 18. Drawn at its own size,
// the chart's texts keep their font size whatever its width.

export const CHART_WIDTH = 600;
const LEFT = 48;
const RIGHT_ROOM = 12;
const TOP = 10;
const BOTTOM_ROOM = 28;
const PAD = 0.08;

export interface Range {
  min: number;
  max: number;
}

// The value range: the given bounds, else the data's own, widened when flat
// and padded by 8% on each side that was not given.
export function value_range(values: Iterable<number | null>, yMin?: number, yMax?: number): Range {
  let low = Infinity;
  let high = -Infinity;
  for (const value of values) {
    if (value === null || !Number.isFinite(value)) continue;
    if (value < low) low = value;
    if (value > high) high = value;
  }
  let min = yMin ?? low;
  let max = yMax ?? high;
  if (!Number.isFinite(min) || !Number.isFinite(max)) {
    min = 0;
    max = 1;
  }
  if (max - min < 1e-9) {
    min -= 1;
    max += 1;
  }
  const pad = (max - min) * PAD;
  return { min: yMin === undefined ? min - pad : min, max: yMax === undefined ? max + pad : max };
}

const span_of = (width: number) => width - LEFT - RIGHT_ROOM;

export function x_of(index: number, count: number, width = CHART_WIDTH): number {
  const span = span_of(width);
  return count <= 1 ? LEFT + span / 2 : LEFT + (index / (count - 1)) * span;
}

export function y_of(value: number, range: Range, height: number): number {
  return TOP + (1 - (value - range.min) / (range.max - range.min)) * (height - BOTTOM_ROOM);
}

// Three ticks inside the range when none are given.
export function default_ticks(range: Range): number[] {
  const span = range.max - range.min;
  return [range.min + span * PAD, (range.min + range.max) / 2, range.max - span * PAD];
}

// A marker stands between the index before it and its own.
export function marker_x(index: number, count: number, width = CHART_WIDTH): number {
  return (x_of(index - 1, count, width) + x_of(index, count, width)) / 2;
}

// The line of one series as SVG path data; a gap ends a stretch.
export function line_path(values: readonly (number | null)[], count: number, range: Range, height: number, width = CHART_WIDTH): string {
  const parts: string[] = [];
  let drawing = false;
  values.forEach((value, index) => {
    if (value === null || !Number.isFinite(value)) {
      drawing = false;
      return;
    }
    const x = x_of(index, count, width).toFixed(2);
    const y = y_of(value, range, height).toFixed(2);
    parts.push(`${drawing ? 'L' : 'M'}${x} ${y}`);
    drawing = true;
  });
  return parts.join(' ');
}

// Every dot of a series as one path of small circles: one element however
// many games there are.
export function dots_path(values: readonly (number | null)[], count: number, range: Range, height: number, width = CHART_WIDTH, r = 2.2): string {
  const parts: string[] = [];
  values.forEach((value, index) => {
    if (value === null || !Number.isFinite(value)) return;
    const x = (x_of(index, count, width) - r).toFixed(2);
    const y = y_of(value, range, height).toFixed(2);
    parts.push(`M${x} ${y}a${r} ${r} 0 1 0 ${2 * r} 0a${r} ${r} 0 1 0 ${-2 * r} 0`);
  });
  return parts.join('');
}

// A triangle 12 wide with its tip 7 beyond the value and its base 4 behind it.
export function triangle(x: number, y: number, up: boolean): string {
  const tip = up ? y - 7 : y + 7;
  const base = up ? y + 4 : y - 4;
  return `${x},${tip} ${x - 6},${base} ${x + 6},${base}`;
}

// The width of each hover column.
export function column_width(count: number, width = CHART_WIDTH): number {
  return Math.max(2, span_of(width) / Math.max(1, count - 1));
}

export function plot(width = CHART_WIDTH) {
  return { left: LEFT, right: width - RIGHT_ROOM, top: TOP };
}
