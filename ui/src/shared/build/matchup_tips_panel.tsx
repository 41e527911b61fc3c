import './build.css';

import { useEffect, useRef, useState } from 'react';

import { api } from '../../api/commands';
import { error_message } from '../../api/error_message';
import type { MatchupTips, StaticData } from '../../api/types';
import { Icon } from '../components/icon';
import { image_url } from '../image_url';
import {
  type TipsInputs,
  class_text,
  guess_lane_opponent,
  is_bought,
  item_gold,
  item_name,
  item_tooltip,
  tips_key,
  tips_request,
} from './matchup_tips';

type MatchupTipsPanelProps = TipsInputs & { sd: StaticData; waitingText: string };

type Answer = { tips: MatchupTips; opponent: number | null };

async function ask(sd: StaticData, inputs: TipsInputs): Promise<Answer> {
  let opponent = inputs.laneOpponent;
  if (opponent === null) {
    try {
      opponent = guess_lane_opponent(await api.laneMeta(), sd, inputs.championId, inputs.myLane, inputs.enemies);
    } catch {
      opponent = null; // without the lane meta there is no guess
    }
  }
  return { tips: await api.matchupTips(tips_request(inputs, opponent)), opponent };
}

// Itemisation tips against the enemy picks, asked again only when what would
// be asked changes.
export function MatchupTipsPanel(props: MatchupTipsPanelProps) {
  const { sd, enemies, live, buildItems, waitingText } = props;
  const [answer, setAnswer] = useState<Answer | null>(null);
  const [error, setError] = useState<string | null>(null);
  const inputs: TipsInputs = props;
  const key = tips_key(inputs);
  const latest = useRef(inputs);
  // eslint-disable-next-line react-hooks/refs -- the effect below reads the inputs of the render whose key changed; written here so that very commit sees them
  latest.current = inputs;

  useEffect(() => {
    const asked = latest.current;
    // eslint-disable-next-line react-hooks/set-state-in-effect -- a new question clears the last one's failure
    setError(null);
    if (asked.championId <= 0 || asked.enemies.length === 0) {
      setAnswer(null);
      return;
    }
    let current = true;
    ask(sd, asked).then(
      (next) => current && setAnswer(next),
      (failure: unknown) => current && setError(error_message(failure)),
    );
    return () => {
      current = false;
    };
  }, [key, sd]);

  const champion_name = (id: number) => sd.champions[String(id)]?.name ?? '';
  const gold = live ? Math.floor(live.gold) : 0;
  const build_so_far = [...new Set(buildItems)];

  let body;
  if (error !== null) body = <div className="error">{error}</div>;
  else if (enemies.length === 0) body = <div className="muted">{waitingText}</div>;
  else if (!answer) body = <div className="muted">Checking the enemy picks…</div>;
  else if (answer.tips.tips.length === 0) body = <div className="muted">No item changes suggested against these enemies right now.</div>;
  else {
    body = (
      <ul className="tips">
        {answer.tips.tips.map((tip) => {
          const price = item_gold(sd, tip.itemId);
          const affordable = live !== null && price > 0 && price <= gold;
          return (
            <li key={tip.itemId} className={affordable ? 'tip affordable' : 'tip'}>
              <Icon src={image_url.item(sd, tip.itemId)} size={32} title={item_tooltip(sd, tip.itemId)} />
              <div>
                <div>
                  {item_name(sd, tip.itemId)} · {price} gold
                  {affordable && <span className="teal"> · You can buy this now</span>}
                </div>
                <div className="muted">{tip.reason}</div>
              </div>
              <span className="tip-enemies">
                {tip.enemies.slice(0, 5).map((id) => (
                  <Icon key={id} src={image_url.champion(sd, id)} size={20} title={champion_name(id)} />
                ))}
              </span>
            </li>
          );
        })}
      </ul>
    );
  }

  return (
    <section className="panel tips-panel">
      <div className="panel-head">
        <h3>Matchup tips</h3>
        {live && (
          <span className="gold end" title="Your current gold">
            {gold} gold
          </span>
        )}
      </div>
      {answer && enemies.length > 0 && (
        <div className="muted">
          Updated for {answer.opponent !== null && `${champion_name(answer.opponent)} + `}enemy team{live && ' (live)'}
        </div>
      )}
      {answer && <div>{class_text(sd, answer.tips.class, answer.tips.classReason)}</div>}
      {live && build_so_far.length > 0 && (
        <div className="build-so-far">
          <span>Your build so far</span>
          {build_so_far.map((id) => {
            const bought = is_bought(sd, id, live.myItems);
            return (
              <span key={id} className={bought ? 'bought' : 'not-bought'}>
                <Icon src={image_url.item(sd, id)} size={24} title={bought ? `${item_tooltip(sd, id)}\n\nBought` : item_tooltip(sd, id)} />
                {bought && '✓'}
              </span>
            );
          })}
        </div>
      )}
      {body}
      <div className="muted small">Suggestions from what you can see on the scoreboard. Nothing is bought or changed for you.</div>
    </section>
  );
}
