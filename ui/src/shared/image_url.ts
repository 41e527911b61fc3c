// Addresses of game images on the back end's image scheme. The host names the
// scheme's base (the window and the browser harness use different forms);
// every address is built on it. null means "no image": the thing is missing
// from the static data, or there is nothing to show.
import { current_bridge } from '../api/bridge';
import type { StaticData } from '../api/types';

const DEFAULT_IMAGE_BASE = 'http://ddimg.localhost';

export function image_base(): string {
  return (current_bridge()?.imageBase ?? DEFAULT_IMAGE_BASE).replace(/\/+$/, '');
}

function champion_key(sd: StaticData, championId: number): string | null {
  return sd.champions[String(championId)]?.id ?? null;
}

function champion_art(folder: string, sd: StaticData, championId: number): string | null {
  const key = champion_key(sd, championId);
  return key === null ? null : `${image_base()}/cdn/img/champion/${folder}/${key}_0.jpg`;
}

export const image_url = {
  champion(sd: StaticData, championId: number): string | null {
    const key = champion_key(sd, championId);
    return key === null ? null : `${image_base()}/cdn/${sd.version}/img/champion/${key}.png`;
  },
  item(sd: StaticData, itemId: number): string | null {
    return itemId === 0 ? null : `${image_base()}/cdn/${sd.version}/img/item/${itemId}.png`;
  },
  spell(sd: StaticData, spellId: number): string | null {
    const spell = sd.spells[String(spellId)];
    return spell ? `${image_base()}/cdn/${sd.version}/img/spell/${spell.id}.png` : null;
  },
  // Runes and rune trees alike.
  rune(sd: StaticData, runeId: number): string | null {
    const rune = sd.runes[String(runeId)];
    return rune ? `${image_base()}/cdn/img/${rune.icon}` : null;
  },
  profile_icon(sd: StaticData, iconId: number): string {
    return `${image_base()}/cdn/${sd.version}/img/profileicon/${iconId}.png`;
  },
  splash: (sd: StaticData, championId: number) => champion_art('splash', sd, championId),
  loading: (sd: StaticData, championId: number) => champion_art('loading', sd, championId),
  tile: (sd: StaticData, championId: number) => champion_art('tiles', sd, championId),
  // A path of the game's own data (augments, damage sources), from "/".
  game_path(path: string): string | null {
    return path.startsWith('/') ? `${image_base()}${path}` : null;
  },
  emblem(tier: string): string {
    return `${image_base()}/emblem/${tier.toLowerCase()}.png`;
  },
};
