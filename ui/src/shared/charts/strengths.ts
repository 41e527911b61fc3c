import type { Vexa, VexaArea } from '../../api/types';

const written = (area: VexaArea) => `${area.name} (${area.score})`;

// "Strongest: A (80) · B (70) · Weakest: H (20)": the areas by score, highest
// first; equal scores keep the areas' own order (the sort is stable).
export function strengths_line(vexa: Vexa): string {
  const sorted = [...vexa.areas].sort((a, b) => b.score - a.score);
  if (sorted.length === 0) return '';
  const top = sorted.slice(0, 2).map(written).join(' · ');
  return `Strongest: ${top} · Weakest: ${written(sorted[sorted.length - 1])}`;
}
