import type { Vexa } from '../../api/types';
import { AREA_TEXTS, type AreaTexts } from './area_texts';

interface VexaBadgeProps {
  vexa: Vexa;
  size: number;
  labels?: boolean;
  texts?: AreaTexts;
  // The name part of another player's Riot ID; absent for the signed-in player.
  owner?: string | null;
}

const CENTRE_X = 280;
const CENTRE_Y = 220;
const INNER = 52;
const REACH = 118;
const TEAL = '#58D6D0';
const CORAL = '#FF9A76';

export function area_colour(score: number): string {
  return score >= 50 ? TEAL : CORAL;
}

export function badge_label(vexa: Vexa, owner?: string | null): string {
  const who = owner ? `${owner}'s` : 'Your';
  return `${who} VEXA ${vexa.overall}. ${vexa.areas.map((area) => `${area.name} ${area.score}`).join(', ')}`;
}

// Where a label sits around the badge: anchored by the direction's
// horizontal part, nudged by its vertical part.
function label_anchor(dx: number, dy: number): { anchor: 'start' | 'end' | 'middle'; shift: number } {
  const anchor = dx > 0.3 ? 'start' : dx < -0.3 ? 'end' : 'middle';
  const shift = dy < -0.3 ? -4 : dy > 0.3 ? 14 : 5;
  return { anchor, shift };
}

// The eight area scores as bars around the overall score.
export function VexaBadge({ vexa, size, labels = false, texts = AREA_TEXTS, owner }: VexaBadgeProps) {
  const view_box = labels ? '0 0 560 440' : '96 36 368 368';
  const width = labels ? (560 / 440) * size : size;
  return (
    <svg
      className="vexa-badge"
      role="img"
      aria-label={badge_label(vexa, owner)}
      viewBox={view_box}
      width={width}
      height={size}
    >
      <circle
        cx={CENTRE_X}
        cy={CENTRE_Y}
        r={111}
        fill="none"
        stroke="#8A9BB3"
        strokeOpacity={0.55}
        strokeWidth={1.5}
        strokeDasharray="5 6"
      />
      {vexa.areas.slice(0, 8).map((area, index) => {
        const angle = (index * Math.PI) / 4;
        const dx = Math.sin(angle);
        const dy = -Math.cos(angle);
        const point = (radius: number) => [CENTRE_X + dx * radius, CENTRE_Y + dy * radius] as const;
        const [x0, y0] = point(INNER);
        const [x1, y1] = point(INNER + REACH);
        const [xb, yb] = point(INNER + Math.max(1, (area.score / 100) * REACH));
        const colour = area_colour(area.score);
        const { anchor, shift } = label_anchor(dx, dy);
        const [xl, yl] = point(188);
        return (
          <g key={area.key}>
            <title>{`${area.name}: ${area.score}. ${texts[area.key] ?? ''}`}</title>
            <line x1={x0} y1={y0} x2={x1} y2={y1} stroke="#3B4A62" strokeWidth={18} strokeLinecap="round" />
            <line x1={x0} y1={y0} x2={xb} y2={yb} stroke={colour} strokeWidth={18} strokeLinecap="round" />
            {labels && (
              <text x={xl} y={yl + shift} textAnchor={anchor} fontSize={15}>
                <tspan fill="#8A9BB3">{area.name}</tspan>
                <tspan dx={6} fill={colour} fontWeight={600}>
                  {area.score}
                </tspan>
              </text>
            )}
          </g>
        );
      })}
      <circle cx={CENTRE_X} cy={CENTRE_Y} r={42} fill="#1C2C47" stroke="#273A5A" strokeWidth={2} />
      <text
        x={CENTRE_X}
        y={CENTRE_Y + (labels ? 4 : 16)}
        textAnchor="middle"
        fill="#F1F5FA"
        fontSize={labels ? 28 : 44}
        fontWeight={700}
      >
        {vexa.overall}
      </text>
      {labels && (
        <text x={CENTRE_X} y={242} textAnchor="middle" fill="#8A9BB3" fontSize={11}>
          VEXA
        </text>
      )}
    </svg>
  );
}
