import { useEffect, useState } from 'react';

import { api } from '../../api/commands';
import { error_message } from '../../api/error_message';
import type { Build, StaticData } from '../../api/types';
import { BuildPanel } from '../../shared/build/build_panel';
import { import_error_text, item_set, rune_page } from '../../shared/build/import_builders';
import { LaneChips } from '../../shared/build/lane_chips';
import { useLatest } from '../../shared/build/use_latest';
import { Icon } from '../../shared/components/icon';
import { ErrorBox } from '../../shared/components/status';
import { image_url } from '../../shared/image_url';
import { MODE_LABELS } from '../../shared/tables';

const PAGE_MODES = ['ranked', 'flex', 'aram', 'urf'] as const;

type ImportLines = { build: Build; runes: string | null; items: string | null };

// The two import buttons' result lines; both belong to the build they were
// pressed for and vanish with it.
function Imports({ sd, build }: { sd: StaticData; build: Build }) {
  const [lines, setLines] = useState<ImportLines>({ build, runes: null, items: null });
  const [busy, setBusy] = useState(false);
  const shown = lines.build === build ? lines : { build, runes: null, items: null };

  const run = (part: 'runes' | 'items', call: () => Promise<string>) => {
    setBusy(true);
    call().then(
      (text) => setLines((now) => ({ ...(now.build === build ? now : { build, runes: null, items: null }), [part]: text })),
      () => {},
    ).finally(() => setBusy(false));
  };
  const import_runes = () =>
    run('runes', async () => {
      const page = rune_page(sd, build);
      if (!page) return 'No rune data.';
      try {
        await api.importRunes(page);
        return 'Rune page imported and selected.';
      } catch (failure) {
        return import_error_text(failure);
      }
    });
  const import_items = () =>
    run('items', async () => {
      try {
        await api.importItemSet(item_set(sd, build));
        return 'Item set added. It shows in the in-game shop.';
      } catch (failure) {
        return error_message(failure);
      }
    });

  return (
    <BuildPanel
      sd={sd}
      build={build}
      controls={{ onRunes: import_runes, onItems: import_items, runeState: shown.runes, itemState: shown.items, busy }}
    />
  );
}

interface ChampionPageProps {
  sd: StaticData;
  championId: number;
  initialLane: string | null;
  mode: string;
  onMode: (mode: string) => void;
  connected: boolean;
  onBack: () => void;
}

// One champion's op.gg build per lane and mode, with imports into the
// League client while it runs.
export function ChampionPage({ sd, championId, initialLane, mode, onMode, connected, onBack }: ChampionPageProps) {
  const [lane, setLane] = useState<string | null>(initialLane);
  const name = sd.champions[String(championId)]?.name;

  useEffect(() => {
    if (lane !== null) return;
    let current = true;
    void api.defaultLane(name ?? '').then((found) => current && setLane(found));
    return () => {
      current = false;
    };
  }, [lane, name]);

  const loaded = useLatest(`${championId}:${lane}:${mode}`, lane === null ? null : () => api.build(championId, lane, mode));

  return (
    <div className="champion-page">
      <button type="button" className="link-button" onClick={onBack}>
        ‹ All champions
      </button>
      <header className="pick-header">
        <Icon src={image_url.champion(sd, championId)} size={64} />
        <h2>{name ?? 'Champion'}</h2>
        <div className="chips" role="group" aria-label="Game mode">
          {PAGE_MODES.map((choice) => (
            <button
              key={choice}
              type="button"
              className={choice === mode ? 'chip active' : 'chip'}
              aria-pressed={choice === mode}
              onClick={() => onMode(choice)}
            >
              {MODE_LABELS[choice]}
            </button>
          ))}
        </div>
      </header>
      <section className="panel">
        <div className="panel-head">
          <h3>op.gg build</h3>
          <LaneChips lane={lane} onPick={setLane} />
        </div>
        {(lane === null || loaded.state === 'loading') && <div className="muted">Loading build…</div>}
        {loaded.state === 'failed' && <ErrorBox message={error_message(loaded.error)} />}
        {loaded.state === 'ok' &&
          (connected ? <Imports sd={sd} build={loaded.value} /> : <BuildPanel sd={sd} build={loaded.value} />)}
      </section>
    </div>
  );
}
