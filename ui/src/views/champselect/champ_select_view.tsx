import '../views.css';
import './champselect.css';

import { useFrame } from '../../frame/frame_context';
import { MatchupTipsPanel } from '../../shared/build/matchup_tips_panel';
import { Icon } from '../../shared/components/icon';
import { image_url } from '../../shared/image_url';
import { opgg_mode, position_label, position_lane } from '../../shared/tables';
import { BuildSection } from './build_section';
import { build_report, lane_opponent, no_runes_mode, pick_state, tips_enemies } from './champ_select';
import { SwiftplayView } from './swiftplay_view';
import { Teams } from './teams';

function Notice({ text }: { text: string }) {
  return (
    <div className="view narrow" data-view="champselect">
      <h2>Champ select</h2>
      <p className="muted">{text}</p>
    </div>
  );
}

// The Champ Select tab: the pick's op.gg build with one action that writes
// it into the League client, matchup tips, both teams and the bans.
export default function ChampSelectView() {
  const frame = useFrame();
  const { client } = frame;
  const sd = frame.staticData;
  if (!sd) return null;
  if (!client.connected) {
    return <Notice text="The League client isn't running. This screen opens by itself when champ select starts." />;
  }
  const select = client.champSelect;
  if (!select) {
    const slots = client.swiftplay?.slots ?? [];
    if (slots.some((slot) => slot.championId > 0)) {
      return <SwiftplayView sd={sd} slots={slots} phase={client.phase} onReport={frame.reportBuild} />;
    }
    return (
      <Notice text="Not in champ select. This screen opens by itself when champ select starts, or in a Swiftplay lobby once you pick your champions." />
    );
  }

  const champion = select.myChampion;
  const mode = opgg_mode(client.gameMode, client.queueId);
  const no_runes = no_runes_mode(client);
  const report = frame.buildReports.get(champion);
  return (
    <div className="view champ-select" data-view="champselect">
      <header className="pick-header">
        <Icon src={champion > 0 ? image_url.champion(sd, champion) : null} size={64} />
        <div>
          <h2>{champion > 0 ? (sd.champions[String(champion)]?.name ?? 'Champion') : 'No champion yet'}</h2>
          <div className="muted">
            {position_label(select.myPosition) || 'No assigned lane'} · {pick_state(select)}
          </div>
        </div>
      </header>
      {champion > 0 ? (
        <BuildSection
          key={champion}
          sd={sd}
          championId={champion}
          myPosition={select.myPosition}
          locked={select.locked}
          mode={mode}
          noRunes={no_runes}
          onBuild={(build) => frame.reportBuild(build_report(build))}
        />
      ) : (
        <section className="panel muted">Pick a champion to see its op.gg build.</section>
      )}
      {champion > 0 && (
        <MatchupTipsPanel
          sd={sd}
          championId={champion}
          myLane={position_lane(select.myPosition)}
          enemies={tips_enemies(select.theirTeam)}
          laneOpponent={lane_opponent(select.theirTeam, select.myPosition)}
          keystone={report?.keystone ?? null}
          buildItems={report?.items ?? []}
          live={null}
          waitingText="Tips appear here as enemy picks lock in."
        />
      )}
      <Teams sd={sd} myTeam={select.myTeam} theirTeam={select.theirTeam} bans={select.bans} platform={frame.settings?.platform ?? 'na1'} />
    </div>
  );
}
