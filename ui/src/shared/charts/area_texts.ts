// What each VEXA area measures, shown as explanations and tooltips. The
// single-game table replaces the two areas that need a series of games.

export type AreaTexts = Readonly<Record<string, string>>;

export const AREA_TEXTS: AreaTexts = {
  fighting:
    'How much you contribute when fights happen. Built from damage dealt/min, damage taken/min, kills + assists, and kill participation.',
  farming: 'How efficiently you turn time into resources. Built from CS/min and gold/min.',
  vision:
    'How much of the map you light up and take away from the enemy. Built from vision score/min, wards placed, wards killed, and control wards.',
  aggression:
    'How often you create early pressure and pick fights. Built from early kills/first blood, solo kills, and damage share.',
  survival:
    'How well you stay alive and make your deaths cost the enemy. Built from deaths/min, time spent dead, and damage taken per death.',
  teamplay:
    'How involved you are in what your team is doing. Built from kill participation, objective participation, and heals/shields on allies.',
  consistency:
    'How steady your performance is from game to game. Built from how little your core stats vary across games.',
  composure:
    'How well you keep your head when things go wrong. Deaths are fine if they buy something; this rewards making every death count and holding your level after a loss instead of tilting.',
};

export const SINGLE_GAME_AREA_TEXTS: AreaTexts = {
  ...AREA_TEXTS,
  consistency:
    "In one game: your weakest core stat (damage/min, gold/min, kill participation, vision/min) against your opponent's. No weak spot scores high.",
  composure:
    "Deaths are fine if they buy something. In one game: impact per death, damage per death, and whether this was a feed game (7+ deaths with under 40% kill participation). Tilt resistance needs a series of games, so it isn't part of a single game.",
};
