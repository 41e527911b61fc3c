import { type FormEvent, type KeyboardEvent, useEffect, useId, useMemo, useRef, useState } from 'react';

import { api } from '../../api/commands';
import { error_message } from '../../api/error_message';
import type { SearchAnswer, SeenPlayer, StaticData } from '../../api/types';
import { Icon } from '../../shared/components/icon';
import { PlatformSelect } from '../../shared/components/platform_select';
import { image_url } from '../../shared/image_url';
import { MIN_NAME, type Suggestion, build_suggestions, search_name, suggestion_meta } from './suggestions';

export const SEARCH_DELAY_MS = 250;

interface SearchBoxProps {
  sd: StaticData;
  initialPlatform: string;
  onOpen: (player: { puuid: string; platform: string; gameName: string; tagLine: string }) => void;
}

// The answer of the name search for one search key (platform and name).
type Searched = { key: string; answer: SearchAnswer; failed: boolean };

// A player search with suggestions: players met before and the service's
// name search, as a combo box with a list box.
export function SearchBox({ sd, initialPlatform, onOpen }: SearchBoxProps) {
  const [text, setText] = useState('');
  const [platform, setPlatform] = useState(initialPlatform);
  const [searched, setSearched] = useState<Searched | null>(null);
  const [seen, setSeen] = useState<{ platform: string; players: SeenPlayer[] } | null>(null);
  const [highlight, setHighlight] = useState(-1);
  const [open, setOpen] = useState(true);
  const [looking, setLooking] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const alive = useRef(true);
  const list_id = useId();
  const input_id = useId();

  useEffect(() => {
    alive.current = true;
    return () => {
      alive.current = false;
    };
  }, []);

  const name = search_name(text);
  const search_key = `${platform}\n${name}`;
  const searching = name.length >= MIN_NAME && searched?.key !== search_key;

  useEffect(() => {
    if (name.length < MIN_NAME) return;
    // Only the name after the last keystroke within the delay is asked for.
    const timer = setTimeout(() => {
      api.searchPlayers(name, platform).then(
        (answer) => alive.current && setSearched({ key: search_key, answer, failed: !answer.ok }),
        () => alive.current && setSearched({ key: search_key, answer: { results: [], ok: false }, failed: true }),
      );
    }, SEARCH_DELAY_MS);
    return () => clearTimeout(timer);
  }, [search_key, name, platform]);

  useEffect(() => {
    let current = true;
    api.seenPlayers(platform).then(
      (players) => current && setSeen({ platform, players }),
      () => current && setSeen({ platform, players: [] }),
    );
    return () => {
      current = false;
    };
  }, [platform]);

  const answer = name.length >= MIN_NAME && searched?.key === search_key ? searched : null;
  const suggestions = useMemo(
    () => build_suggestions(text, seen?.platform === platform ? seen.players : [], answer?.answer ?? null),
    [text, seen, platform, answer],
  );

  // A new list or new text starts without a highlighted row.
  const [shown_for, setShownFor] = useState({ text, count: suggestions.length });
  if (shown_for.text !== text || shown_for.count !== suggestions.length) {
    setShownFor({ text, count: suggestions.length });
    setHighlight(-1);
  }

  // A lookup closes the list: its notes are about the name search, not about
  // the Riot ID being looked up.
  const lookup = (riotId: string) => {
    setLooking(true);
    setOpen(false);
    setError(null);
    api.lookup(riotId, platform).then(
      (player) => {
        if (!alive.current) return;
        setLooking(false);
        setText('');
        onOpen({ ...player, platform });
      },
      (failure: unknown) => {
        if (!alive.current) return;
        setLooking(false);
        const sentence = error_message(failure);
        setError(sentence === 'Not found.' ? `No player called ${riotId} on this server.` : sentence);
      },
    );
  };

  const choose = (s: Suggestion) => {
    if (s.puuid) {
      setText('');
      setError(null);
      onOpen({ puuid: s.puuid, platform, gameName: s.gameName, tagLine: s.tagLine });
    } else {
      lookup(`${s.gameName}#${s.tagLine}`);
    }
  };

  const submit = (event: FormEvent) => {
    event.preventDefault();
    const typed = text.trim();
    if (typed === '' || looking) return;
    if (open && highlight >= 0 && highlight < suggestions.length) return choose(suggestions[highlight]);
    const at = typed.indexOf('#');
    if (at >= 0 && typed.length > at + 1) return lookup(typed);
    if (suggestions.length > 0) return choose(suggestions[0]);
    setError(searching ? 'Still searching…' : 'Pick a player from the list, or type the full Name#TAG.');
  };

  const keys = (event: KeyboardEvent<HTMLInputElement>) => {
    const count = suggestions.length;
    if (event.key === 'ArrowDown') {
      event.preventDefault();
      setOpen(true);
      if (count > 0) setHighlight((at) => (at + 1 >= count ? 0 : at + 1));
    } else if (event.key === 'ArrowUp') {
      event.preventDefault();
      if (count > 0) setHighlight((at) => (at <= 0 ? count - 1 : at - 1));
    } else if (event.key === 'Escape') {
      setOpen(false);
      setHighlight(-1);
    }
  };

  let note: string | null = null;
  if (searching) note = 'Searching…';
  else if (answer?.failed) note = "Name search isn't available right now. Type the full Name#TAG and press Enter.";
  else if (name.length >= MIN_NAME && suggestions.length === 0) note = 'No players found. Try the full Name#TAG.';
  const expanded = open && name.length >= MIN_NAME && (suggestions.length > 0 || note !== null);

  return (
    <form className="search-form" onSubmit={submit} role="search">
      <div className="search-row">
        <label className="visually-hidden" htmlFor={input_id}>
          Search a player
        </label>
        <input
          id={input_id}
          className="search-field"
          placeholder="Search a player"
          spellCheck={false}
          autoComplete="off"
          role="combobox"
          aria-expanded={expanded}
          aria-controls={list_id}
          aria-autocomplete="list"
          aria-activedescendant={expanded && highlight >= 0 ? `${list_id}-${highlight}` : undefined}
          value={text}
          onChange={(event) => {
            setText(event.target.value);
            setOpen(true);
            setError(null);
          }}
          onKeyDown={keys}
        />
        <PlatformSelect className="field-label" value={platform} onChange={setPlatform} />
        <button type="submit" disabled={looking}>
          {looking ? 'Opening…' : 'Search'}
        </button>
      </div>
      {error !== null && <div className="inline-error">{error}</div>}
      <div className="suggestions" hidden={!expanded}>
        <ul id={list_id} role="listbox" aria-label="Players">
          {suggestions.map((s, index) => (
            // The keyboard chooses through the search field (Up, Down, Enter and
            // the active descendant); the click is the mouse's way to the same.
            // eslint-disable-next-line jsx-a11y/click-events-have-key-events
            <li
              key={s.key}
              id={`${list_id}-${index}`}
              role="option"
              aria-selected={index === highlight}
              className={index === highlight ? 'suggestion active' : 'suggestion'}
              onMouseEnter={() => setHighlight(index)}
              onMouseDown={(event) => event.preventDefault()}
              onClick={() => choose(s)}
            >
              <Icon
                src={
                  s.iconId !== null
                    ? image_url.profile_icon(sd, s.iconId)
                    : s.championId !== null
                      ? image_url.champion(sd, s.championId)
                      : null
                }
                size={28}
              />
              <span className="suggestion-text">
                <span>
                  {s.gameName}
                  <span className="muted">#{s.tagLine}</span>
                </span>
                <span className="muted small">{suggestion_meta(s)}</span>
              </span>
            </li>
          ))}
        </ul>
        {note !== null && <div className="muted small suggestion-note">{note}</div>}
      </div>
    </form>
  );
}
