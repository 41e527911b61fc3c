import { useEffect, useState } from 'react';

import { api } from '../../api/commands';
import { error_message } from '../../api/error_message';
import type { StaticData } from '../../api/types';
import { BuildPanel } from '../../shared/build/build_panel';
import { LaneChips } from '../../shared/build/lane_chips';
import { useLatest } from '../../shared/build/use_latest';
import { ErrorBox } from '../../shared/components/status';
import { MODE_LABELS } from '../../shared/tables';

interface YourBuildProps {
  sd: StaticData;
  championId: number;
  lane: string | null;
  mode: string;
}

// The op.gg build of the player's champion. Mount it afresh for every
// champion: the lane starts over.
export function YourBuild({ sd, championId, lane: first_lane, mode }: YourBuildProps) {
  const champion = sd.champions[String(championId)]?.name ?? 'Champion';
  const [lane, setLane] = useState<string | null>(first_lane);

  useEffect(() => {
    if (lane !== null) return;
    let current = true;
    void api.defaultLane(champion).then((found) => current && setLane(found));
    return () => {
      current = false;
    };
  }, [lane, champion]);

  const loaded = useLatest(`${championId}:${lane}:${mode}`, lane !== null ? () => api.build(championId, lane, mode) : null);
  return (
    <section className="panel your-build">
      <div className="panel-head">
        <h3>Your build</h3>
        <span className="muted">
          {champion} · {MODE_LABELS[mode] ?? mode}
        </span>
        <LaneChips lane={lane} onPick={setLane} />
      </div>
      {(loaded.state === 'loading' || lane === null) && <div className="muted">Loading build…</div>}
      {loaded.state === 'failed' && <ErrorBox message={error_message(loaded.error)} />}
      {loaded.state === 'ok' && <BuildPanel sd={sd} build={loaded.value} />}
    </section>
  );
}
