// The sentences of the game's VEXA panel.
import type { GameBench, GameVexa, Participant, StaticData } from '../../api/types';
import { position_label } from '../../shared/tables';

export function comparison_sentence(gv: GameVexa, self_mode: boolean, sd: StaticData, player: Participant): string {
  if (self_mode) {
    let baseline = 'your overall average';
    if (gv.selfBaseline === 'champion') {
      baseline = `your ${sd.champions[String(player.championId)]?.name ?? 'Champion'} average`;
    } else if (gv.selfBaseline === 'role') {
      baseline = `your ${position_label(player.position) || 'role'} average`;
    }
    return `vs. ${baseline}, ${gv.selfGames} games. 50 is your average.`;
  }
  if (gv.versus === 'lane') {
    const opponent = gv.opponentChampion !== null ? sd.champions[String(gv.opponentChampion)]?.name : undefined;
    return `Head-to-head vs. ${opponent ?? 'your lane opponent'}. 50 is even.`;
  }
  return "Head-to-head vs. the enemy team's average. 50 is even.";
}

export function bench_line(bench: GameBench, player: Participant): { lead: string; mine: string; rest: string } {
  const tier = bench.tier.charAt(0).toUpperCase() + bench.tier.slice(1).toLowerCase();
  const mine = ((player.kills + player.assists) / Math.max(1, player.deaths)).toFixed(2);
  return {
    lead: `KDA vs. ${tier} average: `,
    mine,
    rest: ` vs ${bench.kda.toFixed(2)} (op.gg, the only tier stat it offers)`,
  };
}
