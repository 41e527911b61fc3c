import { LANES } from '../tables';

// The five op.gg lanes as chips; the current one is pressed.
export function LaneChips({ lane, onPick, label = 'Lane' }: { lane: string | null; onPick: (lane: string) => void; label?: string }) {
  return (
    <div className="chips" role="group" aria-label={label}>
      {LANES.map((choice) => (
        <button
          key={choice.value}
          type="button"
          className={choice.value === lane ? 'chip active' : 'chip'}
          aria-pressed={choice.value === lane}
          onClick={() => onPick(choice.value)}
        >
          {choice.label}
        </button>
      ))}
    </div>
  );
}
