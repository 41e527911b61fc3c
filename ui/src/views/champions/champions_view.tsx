import '../views.css';
import '../champselect/champselect.css';
import '../tierlist/tierlist.css';
import './champions.css';

import { useState } from 'react';

import type { StaticData } from '../../api/types';
import { type TierSelection, useFrame } from '../../frame/frame_context';
import { ChampionList, type ListMode } from './champion_list';
import { ChampionPage } from './champion_page';

function ChampionsTab({ sd, initial, connected }: { sd: StaticData; initial: TierSelection | null; connected: boolean }) {
  const [chosen, setChosen] = useState<number | null>(initial?.championId ?? null);
  const [list_mode, setListMode] = useState<ListMode>('champions');
  const [search, setSearch] = useState('');
  const [build_mode, setBuildMode] = useState('ranked');

  if (chosen === null) {
    return <ChampionList sd={sd} mode={list_mode} onMode={setListMode} search={search} onSearch={setSearch} onChoose={setChosen} />;
  }
  return (
    <ChampionPage
      key={chosen}
      sd={sd}
      championId={chosen}
      initialLane={initial && initial.championId === chosen ? initial.lane : null}
      mode={build_mode}
      onMode={setBuildMode}
      connected={connected}
      onBack={() => setChosen(null)}
    />
  );
}

// The Champions tab: any champion's op.gg build. A Tier List row opens it on
// that champion and lane, which starts the tab afresh.
export default function ChampionsView() {
  const frame = useFrame();
  const sd = frame.staticData;
  if (!sd) return null;
  const initial = frame.tierSelection;
  return (
    <div className="view champions" data-view="champions">
      <ChampionsTab
        key={initial ? `${initial.championId}:${initial.lane}` : ''}
        sd={sd}
        initial={initial}
        connected={frame.client.connected}
      />
    </div>
  );
}
