// Matching champion names across op.gg, the service's tier list and the
// static data, which write them differently ("Kai'Sa", "KaiSa", "kaisa").
import type { StaticData } from '../../api/types';

export function name_key(name: string): string {
  return name.toLowerCase().replace(/[^a-z0-9]/g, '');
}

// What the search compares: letters only.
function letters(text: string): string {
  return text.toLowerCase().replace(/[^a-z]/g, '');
}

export interface ChampionChoice {
  id: number;
  name: string;
}

export function search_champions(sd: StaticData, text: string): ChampionChoice[] {
  const wanted = letters(text);
  return Object.entries(sd.champions)
    .filter(([, champion]) => letters(champion.name).includes(wanted))
    .map(([id, champion]) => ({ id: Number(id), name: champion.name }))
    .sort((a, b) => a.name.localeCompare(b.name));
}

// The static data's champion ids by name key, to find a name written any of
// those ways.
export function champion_index(sd: StaticData): Map<string, number> {
  return new Map(Object.entries(sd.champions).map(([id, champion]) => [name_key(champion.name), Number(id)]));
}
