import { useCallback, useEffect, useRef, useState } from 'react';

import { api } from '../../api/commands';
import type { StaticData, SwiftplaySlot } from '../../api/types';
import type { BuildReport } from '../../frame/frame_context';
import { ErrorBox } from '../../shared/components/status';
import type { ApplyMessage } from './apply';
import { type ApplyContext, type ApplyPrefs, read_apply_prefs, write_apply_prefs } from './champ_select';
import { LOBBY_ONLY, SwiftplayCard } from './swiftplay_card';
import { type SwiftChoice, apply_swiftplay, choice_report, picks, picks_key } from './swiftplay';

interface SwiftplayViewProps {
  sd: StaticData;
  slots: SwiftplaySlot[];
  phase: string;
  onReport: (report: BuildReport) => void;
}

const context_of = (index: number): ApplyContext => (index === 0 ? 'swift0' : 'swift1');

// The Swiftplay lobby before queueing: one card per pick, each applied alone
// or both at once, nothing written until the player asks.
export function SwiftplayView({ sd, slots, phase, onReport }: SwiftplayViewProps) {
  const chosen = picks(slots);
  const key = picks_key(slots);
  const [choices, setChoices] = useState<ReadonlyMap<number, SwiftChoice | null>>(new Map());
  const [messages, setMessages] = useState<ReadonlyMap<number, ApplyMessage | null>>(new Map());
  const [error, setError] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const [prefs, setPrefs] = useState<Record<ApplyContext, ApplyPrefs>>(() => ({
    champselect: read_apply_prefs('champselect'),
    swift0: read_apply_prefs('swift0'),
    swift1: read_apply_prefs('swift1'),
  }));
  const report = useRef(onReport);
  // eslint-disable-next-line react-hooks/refs -- the cards' effects, which run before this view's, report through the newest callback
  report.current = onReport;
  const in_lobby = phase === 'Lobby';

  useEffect(() => {
    // eslint-disable-next-line react-hooks/set-state-in-effect -- new picks drop the old picks' messages
    setError(null);
    setMessages(new Map());
  }, [key]);

  const on_choice = useCallback((index: number, choice: SwiftChoice | null) => {
    setChoices((old) => new Map(old).set(index, choice));
    if (choice) report.current(choice_report(choice));
  }, []);

  const change_prefs = (index: number, next: ApplyPrefs) => {
    setPrefs((old) => ({ ...old, [context_of(index)]: next }));
    write_apply_prefs(context_of(index), next);
  };

  // Writes the given cards' choices. A card's own button hands in the choice
  // it shows: the copy kept here follows it one effect later, and a click in
  // between would otherwise write nothing.
  const apply = (given: ReadonlyMap<number, SwiftChoice | null>) => {
    setError(null);
    setMessages((old) => {
      const next = new Map(old);
      for (const index of given.keys()) next.delete(index);
      return next;
    });
    setBusy(true);
    const targets = chosen
      .filter((slot) => given.has(slot.index))
      .map((slot) => ({ slot, choice: given.get(slot.index) ?? null, prefs: prefs[context_of(slot.index)] }));
    void apply_swiftplay(api, targets).then((result) => {
      setBusy(false);
      setError(result.error);
      setMessages((old) => new Map([...old, ...result.messages]));
    });
  };

  const all_pages = chosen.every((slot) => !!choices.get(slot.index)?.page);
  return (
    <div className="view swiftplay" data-view="swiftplay">
      <header className="swift-head">
        <div>
          <h2>Swiftplay</h2>
          <p className="muted">Your two picks. Nothing changes in the lobby until you click Apply.</p>
        </div>
        {chosen.length > 1 && (
          <button
            type="button"
            className="accent-button"
            disabled={busy || !in_lobby || !all_pages}
            title={in_lobby ? "Applies each card's runes, plus spells and item set where ticked" : LOBBY_ONLY}
            onClick={() => apply(new Map(chosen.map((slot) => [slot.index, choices.get(slot.index) ?? null])))}
          >
            Apply both
          </button>
        )}
      </header>
      {!in_lobby && <p className="muted">Apply works in the lobby, before you queue.</p>}
      {error !== null && <ErrorBox message={error} />}
      <div className="swift-cards">
        {chosen.map((slot) => (
          <SwiftplayCard
            key={`${slot.index}:${slot.championId}`}
            sd={sd}
            slot={slot}
            inLobby={in_lobby}
            prefs={prefs[context_of(slot.index)]}
            onPrefs={(next) => change_prefs(slot.index, next)}
            running={busy}
            message={messages.get(slot.index) ?? null}
            onChoice={on_choice}
            onApply={(index, choice) => apply(new Map([[index, choice]]))}
          />
        ))}
      </div>
    </div>
  );
}
