import '../views.css';
import './settings.css';

import { type FormEvent, useState } from 'react';

import { api } from '../../api/commands';
import { error_message } from '../../api/error_message';
import { useFrame } from '../../frame/frame_context';
import { PlatformSelect } from '../../shared/components/platform_select';
import { ErrorBox } from '../../shared/components/status';
import { DEFAULT_SERVER_URL } from './constants';
import { SettingsTransfer } from './settings_transfer';

// The Settings tab: the account, the player's identity, the League settings
// transfer and, folded away, the service's address.
export default function SettingsView() {
  const frame = useFrame();
  const account = frame.account;
  return (
    <div className="view narrow" data-view="settings">
      <section className="settings-section signed-in">
        <h2>Signed in</h2>
        <div className="account-row">
          {account?.avatarUrl && <img className="avatar" src={account.avatarUrl} width={36} height={36} alt="" />}
          <div>
            <div>{account?.username || 'Tarnwick account'}</div>
            <div className="muted small">
              Discord{account?.isAdmin && ' · admin'}
            </div>
          </div>
          <button type="button" onClick={frame.signOut}>
            Sign out
          </button>
        </div>
      </section>
      <IdentityForm key={frame.settings ? 'ready' : 'waiting'} />
      <SettingsTransfer />
      <details className="settings-section advanced">
        <summary>Advanced</summary>
        <ServerForm key={frame.settings?.serverUrl ?? ''} />
      </details>
    </div>
  );
}

function IdentityForm() {
  const frame = useFrame();
  const settings = frame.settings;
  const [riot_id, setRiotId] = useState(() =>
    settings?.gameName ? `${settings.gameName}#${settings.tagLine ?? ''}` : (frame.account?.riotId ?? ''),
  );
  const [platform, setPlatform] = useState(settings?.platform ?? 'na1');
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState<string | null>(null);

  const save = (event: FormEvent) => {
    event.preventDefault();
    if (!riot_id.includes('#') || saving) return;
    setSaving(true);
    setError(null);
    api.setIdentity(riot_id, platform).then(
      (next) => {
        setSaving(false);
        frame.adoptSettings(next);
        frame.openProfile();
      },
      (failure: unknown) => {
        setSaving(false);
        const sentence = error_message(failure);
        setError(sentence === 'Not found.' ? "No player with that Riot ID on Riot's servers." : sentence);
      },
    );
  };

  return (
    <section className="settings-section">
      <h2>Your account</h2>
      <form className="form-row" onSubmit={save}>
        <label>
          Riot ID
          <input placeholder="Name#TAG" spellCheck={false} value={riot_id} onChange={(event) => setRiotId(event.target.value)} />
        </label>
        <PlatformSelect value={platform} onChange={setPlatform} />
        <button type="submit" disabled={saving || !riot_id.includes('#')}>
          {saving ? 'Checking…' : 'Save'}
        </button>
      </form>
      {error !== null && <ErrorBox message={error} />}
    </section>
  );
}

function ServerForm() {
  const frame = useFrame();
  const [url, setUrl] = useState(frame.settings?.serverUrl ?? '');
  const [busy, setBusy] = useState(false);
  const [result, setResult] = useState<{ text: string; error: boolean } | null>(null);

  const run = (action: () => Promise<string>) => {
    setBusy(true);
    setResult(null);
    action().then(
      (text) => {
        setBusy(false);
        setResult({ text, error: false });
      },
      (failure: unknown) => {
        setBusy(false);
        setResult({ text: error_message(failure), error: true });
      },
    );
  };

  return (
    <form className="server-form" onSubmit={(event) => event.preventDefault()}>
      <label>
        Tarnwick server URL
        <input placeholder={DEFAULT_SERVER_URL} spellCheck={false} value={url} onChange={(event) => setUrl(event.target.value)} />
      </label>
      <div className="actions">
        <button
          type="button"
          disabled={busy}
          onClick={() =>
            run(async () => {
              const next = await api.setServer(url);
              setUrl(next.serverUrl);
              frame.adoptSettings(next);
              frame.openProfile();
              return 'Saved.';
            })
          }
        >
          Save
        </button>
        <button
          type="button"
          disabled={busy}
          onClick={() =>
            run(async () => {
              await api.testServer(url);
              return 'Connected.';
            })
          }
        >
          Test connection
        </button>
        <button type="button" className="link-button" disabled={busy} onClick={() => setUrl(DEFAULT_SERVER_URL)}>
          Reset to default
        </button>
        {result && <span className={result.error ? 'inline-error' : 'teal'}>{result.text}</span>}
      </div>
    </form>
  );
}
