import { useState } from 'react';

import { api } from '../api/commands';
import { error_message } from '../api/error_message';
import type { PendingUpdate } from '../api/types';
import { format_version } from '../shared/format';

export function OfflineBar() {
  return (
    <div className="bar offline-bar" role="status">
      Can&apos;t reach the Tarnwick server. Showing saved data where available.
    </div>
  );
}

export function UpdateBar({ update, onLater }: { update: PendingUpdate; onLater: () => void }) {
  const [installing, setInstalling] = useState(false);
  const [error, setError] = useState<string | null>(null);

  const install = () => {
    setInstalling(true);
    setError(null);
    // On success the program ends; only a failure answers.
    api.installUpdate().catch((failure: unknown) => {
      setInstalling(false);
      setError(error_message(failure));
    });
  };

  return (
    <div className="bar update-bar" role="status">
      <span>
        <span className="update-version">Tarnwick {format_version(update.version)} is available.</span>
        {update.notes ? ` ${update.notes}` : ''}
      </span>
      <button type="button" className="primary" onClick={install} disabled={installing}>
        {installing ? 'Installing…' : 'Install and restart'}
      </button>
      <button type="button" className="link-button" onClick={onLater}>
        Later
      </button>
      {error !== null && <span className="inline-error">{error}</span>}
    </div>
  );
}
