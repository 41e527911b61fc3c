import type { JobProgress } from '../../../api/types';
import { JobBar } from '../../../shared/components/job_bar';
import { ErrorBox } from '../../../shared/components/status';

interface OlderPanelProps {
  job: JobProgress | null;
  error: string | null;
  onLoad: () => void;
}

// Pulls the next 50 older ranked games into the cache, only on request.
export function OlderPanel({ job, error, onLoad }: OlderPanelProps) {
  const running = job?.running ?? false;
  return (
    <section className="panel progress-panel">
      <h2>Load older games</h2>
      <p className="muted small">
        Fetches the next 50 older ranked games through the Tarnwick server and keeps them on this device. Only when you
        click.
      </p>
      {running && job ? (
        <>
          <div>{job.total > 0 ? `Loading ${job.done} / ${job.total}…` : 'Finding older games…'}</div>
          <JobBar done={job.done} total={job.total} label="Older games progress" />
        </>
      ) : job?.exhausted ? (
        <p className="muted">No older ranked games.</p>
      ) : (
        <button type="button" onClick={onLoad}>
          Load older games
        </button>
      )}
      {job && !running && job.added > 0 && !job.error && <p>Added {job.added} games.</p>}
      {job?.error && <ErrorBox message={job.error} />}
      {error !== null && <ErrorBox message={error} />}
    </section>
  );
}
