import type { ObjectiveKey } from './objectives';

// Small drawings of the objectives, in the current text colour.
export function ObjectiveIcon({ kind }: { kind: ObjectiveKey }) {
  return (
    <svg className="objective-icon" width={16} height={16} viewBox="0 0 16 16" fill="currentColor" aria-hidden="true">
      {kind === 'towers' && <path d="M3 2h2v2h2V2h2v2h2V2h2v5l-2 1v6H5V8L3 7z" />}
      {kind === 'inhibitors' && (
        <>
          <path d="M8 1l7 7-7 7-7-7z" opacity={0.3} />
          <path d="M8 4.5L11.5 8 8 11.5 4.5 8z" />
        </>
      )}
      {(kind === 'dragons' || kind === 'elder') && (
        <>
          <path d="M2 6l4-4 2 3 2-3 4 4-2 1 1 4-5 3-5-3 1-4z" />
          {kind === 'elder' && <circle cx={8} cy={8} r={1.6} fill="#101a2b" />}
        </>
      )}
      {kind === 'barons' && <path d="M8 1l3 4 3-1-2 9H4L2 4l3 1z" />}
      {kind === 'heralds' && (
        <>
          <circle cx={8} cy={8} r={6.5} opacity={0.3} />
          <circle cx={8} cy={8} r={2.5} />
        </>
      )}
      {kind === 'grubs' && (
        <>
          <ellipse cx={4.5} cy={10} rx={3} ry={2} />
          <ellipse cx={11.5} cy={10} rx={3} ry={2} />
          <circle cx={8} cy={5} r={2.2} />
        </>
      )}
      {kind === 'atakhan' && <path d="M8 1l2 5h5l-4 3.2 1.6 5.3L8 11.3l-4.6 3.2L5 9.2 1 6h5z" />}
    </svg>
  );
}
