import { useState, type FormEvent, type ReactNode } from 'react';

import { api } from '../api/commands';
import { CANCELLED_SENTENCE, error_message } from '../api/error_message';
import type { AuthState } from '../api/types';
import { ErrorBox } from '../shared/components/status';
import { Logo } from './logo';

export const SIGNED_OUT: AuthState = { state: 'signed_out', account: null, needsRiotId: false, offline: false };

type Adopt = (state: AuthState) => void;

function Card({ children }: { children: ReactNode }) {
  return (
    <section className="gate-card">
      <Logo height={44} />
      {children}
    </section>
  );
}

export function WelcomeCard({ onState }: { onState: Adopt }) {
  const [signing, setSigning] = useState(false);
  const [error, setError] = useState<string | null>(null);

  const sign_in = () => {
    setSigning(true);
    setError(null);
    api.signIn().then(
      (state) => {
        setSigning(false);
        onState(state);
      },
      (failure: unknown) => {
        setSigning(false);
        const message = error_message(failure);
        if (message !== CANCELLED_SENTENCE) setError(message);
      },
    );
  };

  return (
    <Card>
      <h1>Welcome to Tarnwick</h1>
      <p className="muted">
        Sign in with Discord to request access. Only your Discord username and avatar are shared: no email and no
        server list.
      </p>
      {signing ? (
        <div className="gate-actions">
          <span>Finish signing in with Discord in your browser…</span>
          <button type="button" onClick={() => void api.cancelSignIn().catch(() => {})}>
            Cancel
          </button>
        </div>
      ) : (
        <div className="gate-actions">
          <button type="button" className="discord-button" onClick={sign_in}>
            Sign in with Discord
          </button>
        </div>
      )}
      {error !== null && <ErrorBox message={error} />}
    </Card>
  );
}

export function RiotIdCard({ state, onState }: { state: AuthState; onState: Adopt }) {
  const [riot_id, setRiotId] = useState('');
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState<string | null>(null);

  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (saving || !riot_id.includes('#')) return;
    setSaving(true);
    setError(null);
    api.submitRiotId(riot_id).then(
      (next) => {
        setSaving(false);
        onState(next);
      },
      (failure: unknown) => {
        setSaving(false);
        setError(error_message(failure));
      },
    );
  };

  return (
    <Card>
      <h1>Hi {state.account?.username}</h1>
      <p className="muted">What&apos;s your League Riot ID? You only need to enter this once.</p>
      <form className="gate-actions" onSubmit={submit}>
        <input
          type="text"
          value={riot_id}
          placeholder="Name#TAG"
          spellCheck={false}
          // The card asks for this one field and nothing else, so it starts there.
          // eslint-disable-next-line jsx-a11y/no-autofocus
          autoFocus
          aria-label="Riot ID"
          onChange={(event) => setRiotId(event.target.value)}
        />
        <button type="submit" className="primary" disabled={saving || !riot_id.includes('#')}>
          {saving ? 'Saving…' : 'Continue'}
        </button>
      </form>
      {error !== null && <ErrorBox message={error} />}
    </Card>
  );
}

const STATUS_TEXTS: Record<string, { heading: string; text: string }> = {
  pending: { heading: 'Request sent', text: "You can use Tarnwick once it's approved." },
  denied: { heading: 'Request declined', text: "Your request to use Tarnwick wasn't approved." },
};
const DISABLED_TEXT = {
  heading: 'Account disabled',
  text: 'Your Tarnwick account has been disabled. Contact the Tarnwick admin if you think this is a mistake.',
};

// `checking`: a check the gate started (on an "account-status" event) has not
// answered yet. Signing out waits for every check: a check's late answer
// would otherwise show the account again after the sign-out.
export function AccountStatusCard({
  state,
  checking: gate_checking,
  onState,
}: {
  state: AuthState;
  checking: boolean;
  onState: Adopt;
}) {
  const [checking, setChecking] = useState(false);
  const [signing_out, setSigningOut] = useState(false);
  const { heading, text } = STATUS_TEXTS[state.state] ?? DISABLED_TEXT;
  const account = state.account;

  const check_again = () => {
    setChecking(true);
    api.authState().then(
      (next) => {
        setChecking(false);
        onState(next);
      },
      () => setChecking(false),
    );
  };
  const sign_out = () => {
    setSigningOut(true);
    api.signOut().then(
      () => onState(SIGNED_OUT),
      () => onState(SIGNED_OUT),
    );
  };

  return (
    <Card>
      <h1>{heading}</h1>
      <p className="muted">{text}</p>
      {account && (
        <div className="gate-account">
          {account.avatarUrl && <img className="avatar" src={account.avatarUrl} width={28} height={28} alt="" />}
          <span>{account.username}</span>
          {account.riotId && <span className="muted">· {account.riotId}</span>}
        </div>
      )}
      {state.offline && <p className="muted">Can&apos;t reach the Tarnwick server right now.</p>}
      <div className="gate-actions">
        {state.state === 'pending' && (
          <button type="button" onClick={check_again} disabled={checking}>
            {checking ? 'Checking…' : 'Check again'}
          </button>
        )}
        <button type="button" onClick={sign_out} disabled={checking || gate_checking || signing_out}>
          Sign out
        </button>
      </div>
    </Card>
  );
}
