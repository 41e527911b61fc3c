import './placeholder_frame.css';

import { useEffect, useState } from 'react';

import { api } from '../api/commands';
import { error_message } from '../api/error_message';
import type { Settings } from '../api/types';
import { ErrorBox, Loading } from '../shared/components/status';
import { PLATFORMS } from '../shared/tables';

type Loaded = { settings: Settings } | { error: string };

function identity_text(settings: Settings): string {
  const platform = PLATFORMS.find((choice) => choice.value === settings.platform)?.label ?? settings.platform;
  return settings.gameName && settings.tagLine
    ? `${settings.gameName}#${settings.tagLine} (${platform})`
    : `No Riot ID set (${platform})`;
}

// A stand-in for the application frame: proves the page, the bridge and the
// back end work together until the real frame replaces it.
export function PlaceholderFrame() {
  const [loaded, setLoaded] = useState<Loaded | null>(null);

  useEffect(() => {
    let current = true;
    api.settings().then(
      (settings) => current && setLoaded({ settings }),
      (failure: unknown) => current && setLoaded({ error: error_message(failure) }),
    );
    return () => {
      current = false;
    };
  }, []);

  return (
    <main className="placeholder-frame">
      <h1>Tarnwick</h1>
      {loaded === null && <Loading />}
      {loaded !== null && 'error' in loaded && <ErrorBox message={loaded.error} />}
      {loaded !== null && 'settings' in loaded && (
        <dl className="placeholder-settings">
          <dt className="muted">Player</dt>
          <dd data-field="identity">{identity_text(loaded.settings)}</dd>
          <dt className="muted">Server</dt>
          <dd data-field="server">{loaded.settings.serverUrl}</dd>
        </dl>
      )}
    </main>
  );
}
