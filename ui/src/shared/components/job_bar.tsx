// How far a background job has come: done of total, or moving without a
// figure while the job does not know its total yet.
export function JobBar({ done, total, label }: { done: number; total: number; label: string }) {
  const known = total > 0;
  const share = known ? Math.min(100, (100 * done) / total) : 0;
  return (
    <div
      className={known ? 'job-bar' : 'job-bar indeterminate'}
      role="progressbar"
      aria-label={label}
      aria-valuemin={0}
      aria-valuemax={known ? total : undefined}
      aria-valuenow={known ? Math.min(done, total) : undefined}
    >
      <span style={known ? { width: `${share}%` } : undefined} />
    </div>
  );
}
