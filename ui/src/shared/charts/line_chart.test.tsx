import { cleanup, render } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';

import { LineChart } from './line_chart';
import { column_width, default_ticks, line_path, marker_x, triangle, value_range, x_of, y_of } from './line_chart_geometry';
import { halves, rolling_average } from './series';

afterEach(cleanup);

describe('line chart geometry', () => {
  it.each([
    { name: 'one index sits in the middle', index: 0, count: 1, width: 600, x: 318 },
    { name: 'first of many', index: 0, count: 5, width: 600, x: 48 },
    { name: 'last of many', index: 4, count: 5, width: 600, x: 588 },
    { name: 'between', index: 1, count: 3, width: 600, x: 318 },
    { name: 'last of many, drawn 1000 wide', index: 4, count: 5, width: 1000, x: 988 },
    { name: 'between, drawn 300 wide', index: 1, count: 3, width: 300, x: 168 },
  ])('x: $name', ({ index, count, width, x }) => expect(x_of(index, count, width)).toBe(x));

  it.each([
    { name: 'data range padded by 8%', values: [10, 60], yMin: undefined, yMax: undefined, range: { min: 6, max: 64 } },
    { name: 'given bounds are kept as given', values: [10, 60], yMin: 0, yMax: 100, range: { min: 0, max: 100 } },
    { name: 'one given bound, the other padded', values: [10, 60], yMin: 0, yMax: undefined, range: { min: 0, max: 64.8 } },
    { name: 'a flat range widens by 1, then pads', values: [5, 5], yMin: undefined, yMax: undefined, range: { min: 3.84, max: 6.16 } },
    { name: 'no values at all', values: [null], yMin: undefined, yMax: undefined, range: { min: -0.08, max: 1.08 } },
  ])('range: $name', ({ values, yMin, yMax, range }) => {
    const got = value_range(values, yMin, yMax);
    expect(got.min).toBeCloseTo(range.min, 9);
    expect(got.max).toBeCloseTo(range.max, 9);
  });

  it('maps values top to bottom, ticks inside the range, marks between indices', () => {
    const range = { min: 0, max: 100 };
    expect(y_of(100, range, 160)).toBe(10);
    expect(y_of(0, range, 160)).toBe(142);
    expect(default_ticks(range)).toEqual([8, 50, 92]);
    expect(marker_x(1, 3)).toBe(183);
    expect(column_width(1)).toBe(540);
    expect(column_width(3, 300)).toBe(120);
    expect(column_width(1000)).toBe(2); // never thinner than 2
    expect(triangle(100, 50, true)).toBe('100,43 94,54 106,54');
    expect(triangle(100, 50, false)).toBe('100,57 94,46 106,46');
  });

  it('breaks the line at gaps', () => {
    const path = line_path([1, 2, null, 3, 4], 5, { min: 0, max: 4 }, 160);
    expect(path.match(/M/g)).toHaveLength(2);
    expect(path.match(/L/g)).toHaveLength(2);
    expect(line_path([null, null], 2, { min: 0, max: 1 }, 160)).toBe('');
  });
});

describe('the LineChart', () => {
  it('names itself, writes hover texts per index, and draws markers, points and the reference', () => {
    const { container, getByRole } = render(
      <LineChart
        title="CS/min per game"
        series={[
          { label: 'This game', values: [6, null, 8], colour: '#fff', width: 0, dots: true },
          { label: 'Average', values: [null, 7, 7.5], colour: '#0ff' },
        ]}
        tips={['Jan 1', 'Jan 2', 'Jan 3']}
        format={(v) => v.toFixed(1)}
        markers={[{ index: 2, label: 'Patch 14.23 (from 14.22)' }]}
        points={[{ index: 1, y: 7, colour: '#f00', up: false, label: 'Demoted to Silver I · 1/2/2025' }]}
        yMin={0}
        yMax={100}
        reference
        xLabels={['Jan 1', 'Jan 3']}
      />,
    );
    expect(getByRole('img', { name: 'CS/min per game' })).toBeTruthy();
    const columns = [...container.querySelectorAll('.chart-column title')].map((t) => t.textContent);
    expect(columns).toEqual(['Jan 1\nThis game: 6.0', 'Jan 2\nAverage: 7.0', 'Jan 3\nThis game: 8.0\nAverage: 7.5']);
    expect(container.querySelector('.chart-dots')?.getAttribute('d')?.match(/M/g)).toHaveLength(2); // dots, not gaps
    expect(container.querySelector('.chart-marker title')?.textContent).toBe('Patch 14.23 (from 14.22)');
    expect(container.querySelector('.chart-point title')?.textContent).toBe('Demoted to Silver I · 1/2/2025');
    expect(container.querySelector('line[stroke-dasharray="4 4"]')).not.toBeNull();
  });

  it('draws no reference line when 50 is outside the range', () => {
    const { container } = render(<LineChart title="t" series={[{ label: 'a', values: [1, 2], colour: '#fff' }]} reference />);
    expect(container.querySelector('line[stroke-dasharray="4 4"]')).toBeNull();
  });
});

describe('rolling average and halves', () => {
  const ten = [1, 2, 3, 4, 5, 6, 7, 8, 9, 10];

  it('is a gap until ten values are seen, then the mean of the last ten', () => {
    const out = rolling_average([...ten, 21]);
    expect(out.slice(0, 9)).toEqual(Array(9).fill(null));
    expect(out[9]).toBe(5.5);
    expect(out[10]).toBe(7.5); // 2..10 and 21
  });

  it('skips gaps: before ten values they stay gaps, after they repeat the mean', () => {
    const out = rolling_average([null, ...ten.slice(0, 5), null, ...ten.slice(5), null]);
    expect(out[0]).toBeNull();
    expect(out[6]).toBeNull();
    expect(out[11]).toBe(5.5);
    expect(out[12]).toBe(5.5);
  });

  it.each([
    { values: [1, 2, 3, 4, 5, 6, 7, 8, 9], halves: null }, // k = 4
    { values: ten, halves: { k: 5, old: 3, recent: 8 } },
    { values: [...ten, ...ten, ...ten], halves: { k: 10, old: 5.5, recent: 5.5 } },
  ])('halves of $values.length values', ({ values, halves: expected }) => expect(halves(values)).toEqual(expected));
});
