import { useId } from 'react';

// The program's mark: a rounded dark square holding a simple map of the game
// (three routes from the lower-left base to the upper-right base) and the
// wordmark beside it. One drawing, used at several heights.
export function Logo({ height }: { height: number }) {
  const id = useId();
  const title_id = `${id}-title`;
  const desc_id = `${id}-desc`;
  return (
    <svg
      className="logo"
      viewBox="0 0 720 220"
      height={height}
      width={(height * 720) / 220}
      role="img"
      aria-labelledby={`${title_id} ${desc_id}`}
    >
      <title id={title_id}>Tarnwick</title>
      <desc id={desc_id}>A map with three lanes running from a teal base to a coral base.</desc>
      <rect x="10" y="10" width="200" height="200" rx="42" fill="#16233a" stroke="#273a5a" strokeWidth="4" />
      <g fill="none" strokeWidth="10" strokeLinecap="round" strokeLinejoin="round">
        <path d="M52 160 L52 60 Q52 52 60 52 L160 52" stroke="#58d6d0" />
        <path d="M60 160 L160 60" stroke="#f1f5fa" />
        <path d="M60 168 L160 168 Q168 168 168 160 L168 60" stroke="#ff9a76" />
      </g>
      <circle cx="52" cy="168" r="20" fill="#58d6d0" />
      <rect x="45" y="161" width="14" height="14" transform="rotate(45 52 168)" fill="#101a2b" />
      <circle cx="168" cy="52" r="20" fill="#ff9a76" />
      <rect x="161" y="45" width="14" height="14" transform="rotate(45 168 52)" fill="#101a2b" />
      <text
        x="240"
        y="138"
        fontFamily="Inter, 'Segoe UI', system-ui, sans-serif"
        fontSize="76"
        fontWeight="750"
        letterSpacing="-3"
      >
        <tspan fill="#f1f5fa">Tarn</tspan>
        <tspan fill="#8a9bb3">wick</tspan>
      </text>
    </svg>
  );
}
