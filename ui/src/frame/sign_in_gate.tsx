import { useEffect, useState } from 'react';

import { api } from '../api/commands';
import type { AuthState, PendingUpdate } from '../api/types';
import { AppBody } from './app_body';
import { OfflineBar, UpdateBar } from './bars';
import { AccountStatusCard, RiotIdCard, SIGNED_OUT, WelcomeCard } from './gate_cards';
import { useEvent } from './use_event';

// Decides what the user may see: nothing until the first answer, then the
// welcome, Riot ID or account-status card, or the application body. The
// service-offline and update bars sit above whichever shows.
export function SignInGate() {
  const [auth, setAuth] = useState<AuthState | null>(null);
  const [offline, setOffline] = useState(false);
  const [update, setUpdate] = useState<PendingUpdate | null>(null);
  const [update_hidden, setUpdateHidden] = useState(false);
  // Checks still waiting for their answer; "Sign out" waits for them.
  const [checks, setChecks] = useState(0);

  const adopt = (state: AuthState) => {
    setAuth(state);
    setOffline(state.offline);
  };
  const ask = () => {
    setChecks((n) => n + 1);
    api
      .authState()
      .then(adopt, () => {
        // The service's reachability comes as the answer's offline field; a
        // failed call leaves the page as it is.
      })
      .finally(() => setChecks((n) => n - 1));
  };

  useEffect(() => {
    // eslint-disable-next-line react-hooks/set-state-in-effect -- the first check runs when the gate appears; its count is what the gate shows while checking
    ask();
    api.pendingUpdate().then(
      (pending) => pending && setUpdate(pending),
      () => {},
    );
  // eslint-disable-next-line react-hooks/exhaustive-deps -- once, when the gate appears
  }, []);

  useEvent('server-status', (payload) => setOffline(payload.offline));
  useEvent('auth-required', () => adopt(SIGNED_OUT));
  useEvent('account-status', () => ask());
  useEvent('update-available', (payload) => setUpdate(payload));

  return (
    <>
      {offline && <OfflineBar />}
      {update && !update_hidden && <UpdateBar update={update} onLater={() => setUpdateHidden(true)} />}
      <GateContent auth={auth} checking={checks > 0} onState={adopt} />
    </>
  );
}

function GateContent({
  auth,
  checking,
  onState,
}: {
  auth: AuthState | null;
  checking: boolean;
  onState: (state: AuthState) => void;
}) {
  if (auth === null) return null;
  if (auth.state === 'signed_out') {
    return (
      <div className="gate">
        <WelcomeCard onState={onState} />
      </div>
    );
  }
  if (auth.needsRiotId) {
    return (
      <div className="gate">
        <RiotIdCard state={auth} onState={onState} />
      </div>
    );
  }
  if (auth.state === 'approved') return <AppBody account={auth.account} onSignedOut={() => onState(SIGNED_OUT)} />;
  return (
    <div className="gate">
      <AccountStatusCard state={auth} checking={checking} onState={onState} />
    </div>
  );
}
