import { type RefObject, memo, useLayoutEffect, useRef, useState } from 'react';

import {
  CHART_WIDTH,
  column_width,
  default_ticks,
  dots_path,
  line_path,
  marker_x,
  plot,
  triangle,
  value_range,
  x_of,
  y_of,
} from './line_chart_geometry';

export interface ChartSeries {
  label: string;
  values: readonly (number | null)[]; // one per game index; null is a gap
  colour: string;
  width?: number; // 0 draws no line
  dash?: string;
  dots?: boolean;
  opacity?: number;
}

export interface ChartMarker {
  index: number;
  label: string;
}

export interface ChartPoint {
  index: number;
  y: number;
  colour: string;
  up: boolean;
  label: string;
}

export interface ChartTick {
  value: number;
  label: string;
}

export interface LineChartProps {
  title: string;
  series: readonly ChartSeries[];
  tips?: readonly string[];
  height?: number;
  yMin?: number;
  yMax?: number;
  reference?: boolean;
  markers?: readonly ChartMarker[];
  points?: readonly ChartPoint[];
  ticks?: readonly ChartTick[];
  format?: (value: number) => string;
  xLabels?: readonly [string, string];
}

const MUTED = '#8A9BB3';
const GRID = '#273A5A';
const PANEL = '#16233A';
const TEXT_SIZE = 11;
const NARROWEST = 200;
const round = (value: number) => String(Math.round(value));

// The chart's width on the page: the drawing is made that wide, so that one
// unit is one pixel and texts and marks keep their size.
function useDrawnWidth(ref: RefObject<SVGSVGElement | null>): number {
  const [width, setWidth] = useState(CHART_WIDTH);
  useLayoutEffect(() => {
    const element = ref.current;
    if (!element || typeof ResizeObserver === 'undefined') return;
    const measure = () => {
      const drawn = Math.round(element.getBoundingClientRect().width);
      if (drawn > 0) setWidth(Math.max(NARROWEST, drawn));
    };
    measure();
    const observer = new ResizeObserver(measure);
    observer.observe(element);
    return () => observer.disconnect();
  }, [ref]);
  return width;
}

// Games over time as lines, dots and marks, drawn as plain SVG so that it
// looks the same in every web view and its texts are in the document.
export const LineChart = memo(function LineChart({
  title,
  series,
  tips = [],
  height = 160,
  yMin,
  yMax,
  reference = false,
  markers = [],
  points = [],
  ticks,
  format = round,
  xLabels,
}: LineChartProps) {
  const svg = useRef<SVGSVGElement>(null);
  const width = useDrawnWidth(svg);
  const area = plot(width);
  const count = Math.max(1, ...series.map((s) => s.values.length));
  const range = value_range(
    (function* () {
      for (const s of series) yield* s.values;
      for (const p of points) yield p.y;
    })(),
    yMin,
    yMax,
  );
  const y = (value: number) => y_of(value, range, height);
  const tick_list = ticks ?? default_ticks(range).map((value) => ({ value, label: format(value) }));
  const column = column_width(count, width);

  return (
    <svg ref={svg} className="line-chart" role="img" aria-label={title} viewBox={`0 0 ${width} ${height}`} width="100%" height={height}>
      <title>{title}</title>
      {tick_list.map((tick) => (
        <g key={`t${tick.value}`}>
          <line x1={area.left} x2={area.right} y1={y(tick.value)} y2={y(tick.value)} stroke={GRID} strokeWidth={1} />
          <text x={area.left - 6} y={y(tick.value) + 4} textAnchor="end" fontSize={TEXT_SIZE} fill={MUTED}>
            {tick.label}
          </text>
        </g>
      ))}
      {reference && range.min < 50 && range.max > 50 && (
        <line x1={area.left} x2={area.right} y1={y(50)} y2={y(50)} stroke={MUTED} strokeDasharray="4 4" strokeWidth={1} />
      )}
      {/* The hover columns lie under the lines; markers and points above them keep their own texts. */}
      {Array.from({ length: count }, (_, index) => {
        const lines = [tips[index] ?? ''];
        for (const s of series) {
          const value = s.values[index];
          if (value === null || value === undefined || !Number.isFinite(value)) continue;
          // A formatter that hides the value (the rank line's) hides its line.
          const text = format(value);
          if (text !== '') lines.push(`${s.label}: ${text}`);
        }
        return (
          <rect
            key={`c${index}`}
            className="chart-column"
            x={x_of(index, count, width) - column / 2}
            y={area.top}
            width={column}
            height={height - 28}
            fill="transparent"
          >
            <title>{lines.filter((line) => line !== '').join('\n')}</title>
          </rect>
        );
      })}
      {series.map((s) => {
        const stroke = s.width ?? 2;
        return (
          <g key={s.label} opacity={s.opacity ?? 1} pointerEvents="none">
            {stroke > 0 && (
              <path
                d={line_path(s.values, count, range, height, width)}
                fill="none"
                stroke={s.colour}
                strokeWidth={stroke}
                strokeDasharray={s.dash}
                strokeLinejoin="round"
              />
            )}
            {s.dots && <path className="chart-dots" d={dots_path(s.values, count, range, height, width)} fill={s.colour} />}
          </g>
        );
      })}
      {markers.map((marker) => {
        const x = marker_x(marker.index, count, width);
        return (
          <g key={`m${marker.index}`} className="chart-marker">
            <line x1={x} x2={x} y1={area.top} y2={height - 18} stroke={MUTED} strokeOpacity={0.6} strokeDasharray="2 3" />
            <rect x={x - 4} y={area.top} width={8} height={height - 28} fill="transparent">
              <title>{marker.label}</title>
            </rect>
          </g>
        );
      })}
      {points.map((p, index) => (
        <polygon
          key={`p${index}`}
          className="chart-point"
          points={triangle(x_of(p.index, count, width), y(p.y), p.up)}
          fill={p.colour}
          stroke={PANEL}
          strokeWidth={1.5}
        >
          <title>{p.label}</title>
        </polygon>
      ))}
      {xLabels && (
        <>
          <text x={area.left} y={height - 3} fontSize={TEXT_SIZE} fill={MUTED}>
            {xLabels[0]}
          </text>
          <text x={area.right} y={height - 3} textAnchor="end" fontSize={TEXT_SIZE} fill={MUTED}>
            {xLabels[1]}
          </text>
        </>
      )}
    </svg>
  );
});
