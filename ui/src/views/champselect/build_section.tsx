import { useEffect, useState } from 'react';

import { api } from '../../api/commands';
import { error_message } from '../../api/error_message';
import type { Build, StaticData } from '../../api/types';
import { BuildPanel, type BuildPart } from '../../shared/build/build_panel';
import { useLatest } from '../../shared/build/use_latest';
import { LaneChips } from '../../shared/build/lane_chips';
import { ErrorBox } from '../../shared/components/status';
import { MODE_LABELS, position_lane } from '../../shared/tables';
import { ApplyBar } from './apply_bar';

const NO_RUNE_PARTS: readonly BuildPart[] = ['stats', 'spells', 'skills', 'items', 'matchups'];

interface BuildSectionProps {
  sd: StaticData;
  championId: number;
  myPosition: string;
  locked: boolean;
  mode: string;
  noRunes: boolean;
  onBuild: (build: Build) => void;
}

// The pick's op.gg build with the apply bar. Mount it afresh for every
// champion: lane and loading start over.
export function BuildSection({ sd, championId, myPosition, locked, mode, noRunes, onBuild }: BuildSectionProps) {
  const [lane, setLane] = useState<string | null>(() => position_lane(myPosition));
  const [asked, setAsked] = useState(false);
  const [shown, setShown] = useState<Build | null>(null);
  const due = locked || asked;

  // Without an assigned lane the champion's usual lane is taken.
  useEffect(() => {
    if (!due || lane !== null) return;
    let current = true;
    void api.defaultLane(sd.champions[String(championId)]?.name ?? '').then((found) => current && setLane(found));
    return () => {
      current = false;
    };
  }, [due, lane, championId, sd]);

  const ready = due && lane !== null;
  const loaded = useLatest(`${championId}:${lane}:${mode}`, ready ? () => api.build(championId, lane, mode) : null);
  const fresh = loaded.state === 'ok' ? loaded.value : null;
  useEffect(() => {
    if (!fresh) return;
    // eslint-disable-next-line react-hooks/set-state-in-effect -- the build shown stays the last one that arrived while the next one loads
    setShown(fresh);
    onBuild(fresh);
    // eslint-disable-next-line react-hooks/exhaustive-deps -- reported once per build that arrives
  }, [fresh]);

  const pick_lane = (next: string) => {
    setLane(next);
    setAsked(true);
  };
  const build = fresh ?? (loaded.state === 'failed' ? shown : null);

  return (
    <section className="panel build-section">
      <div className="panel-head">
        <h3>op.gg build</h3>
        <span className="muted">{MODE_LABELS[mode] ?? mode}</span>
        <LaneChips lane={lane} onPick={pick_lane} />
      </div>
      {!due && (
        <div className="build-wait">
          <span className="muted">The build loads when you lock in.</span>
          <button type="button" onClick={() => setAsked(true)}>
            Load build now
          </button>
        </div>
      )}
      {due && (loaded.state === 'loading' || !ready) && <div className="muted">Loading build…</div>}
      {loaded.state === 'failed' && <ErrorBox message={error_message(loaded.error)} />}
      {build && (
        <>
          <ApplyBar key={`${build.championId}:${build.position}:${build.mode}`} sd={sd} build={build} noRunes={noRunes} context="champselect" />
          <BuildPanel sd={sd} build={build} parts={noRunes ? NO_RUNE_PARTS : undefined} />
        </>
      )}
    </section>
  );
}
