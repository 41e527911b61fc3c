import { useState } from 'react';

import type { GameBench, GameView, Participant, StaticData } from '../../api/types';
import { SINGLE_GAME_AREA_TEXTS } from '../../shared/charts/area_texts';
import { strengths_line } from '../../shared/charts/strengths';
import { VexaBadge } from '../../shared/charts/vexa_badge';
import { bench_line, comparison_sentence } from './vexa_texts';

interface GameVexaPanelProps {
  sd: StaticData;
  game: GameView;
  player: Participant;
  bench: GameBench | null;
  // The name part of another player's Riot ID; null for the signed-in player.
  owner: string | null;
}

// The game's performance index against the lane opponent (or the enemy
// team), or against the player's own average.
export function GameVexaPanel({ sd, game, player, bench, owner }: GameVexaPanelProps) {
  const gv = game.gameVexa;
  const [self_mode, setSelfMode] = useState(false);
  const [details, setDetails] = useState(false);

  if (!gv.vexa) {
    return (
      <section className="panel game-vexa">
        <h2>Game VEXA</h2>
        <p className="muted">{gv.note}</p>
      </section>
    );
  }
  const use_self = self_mode && gv.selfVexa !== null;
  const shown = use_self && gv.selfVexa ? gv.selfVexa : gv.vexa;
  const kda = bench ? bench_line(bench, player) : null;

  return (
    <section className="panel game-vexa">
      <h2>Game VEXA</h2>
      <div className="pills" role="group" aria-label="Compared with">
        <button type="button" className={use_self ? 'pill' : 'pill active'} aria-pressed={!use_self} onClick={() => setSelfMode(false)}>
          {gv.versus === 'lane' ? 'vs. lane opponent' : 'vs. enemy team'}
        </button>
        <button
          type="button"
          className={use_self ? 'pill active' : 'pill'}
          aria-pressed={use_self}
          disabled={gv.selfVexa === null}
          title={gv.selfVexa === null ? 'Needs at least 3 other saved games.' : undefined}
          onClick={() => setSelfMode(true)}
        >
          vs. yourself
        </button>
      </div>
      <div className="game-vexa-body">
        <VexaBadge vexa={shown} size={180} texts={SINGLE_GAME_AREA_TEXTS} owner={owner} />
        <div>
          <p>{comparison_sentence(gv, use_self, sd, player)}</p>
          <p className="small">{strengths_line(shown)}</p>
          {kda && (
            <p className="small muted">
              {kda.lead}
              <strong>{kda.mine}</strong>
              {kda.rest}
            </p>
          )}
          <button type="button" className="link-button" aria-expanded={details} onClick={() => setDetails((d) => !d)}>
            {details ? 'Hide details' : 'Details'}
          </button>
        </div>
      </div>
      {details && (
        <div className="game-vexa-details">
          <VexaBadge vexa={shown} size={300} labels texts={SINGLE_GAME_AREA_TEXTS} owner={owner} />
          <details open>
            <summary>What do these mean?</summary>
            <dl>
              {shown.areas.map((area) => (
                <div key={area.key}>
                  <dt>{area.name}</dt>
                  <dd className="muted small">{SINGLE_GAME_AREA_TEXTS[area.key]}</dd>
                </div>
              ))}
            </dl>
          </details>
        </div>
      )}
    </section>
  );
}
