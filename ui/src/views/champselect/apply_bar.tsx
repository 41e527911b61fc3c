import { useState } from 'react';

import { api } from '../../api/commands';
import type { Build, StaticData } from '../../api/types';
import { Icon } from '../../shared/components/icon';
import { item_set, rune_page } from '../../shared/build/import_builders';
import { image_url } from '../../shared/image_url';
import { type ApplyMessage, apply_build, apply_parts } from './apply';
import { type ApplyContext, type ApplyPrefs, read_apply_prefs, write_apply_prefs } from './champ_select';

interface ApplyBarProps {
  sd: StaticData;
  build: Build;
  noRunes: boolean;
  context: ApplyContext;
}

// One button that writes the build into the League client. Mount it afresh
// for every build: its message belongs to the build it applied.
export function ApplyBar({ sd, build, noRunes, context }: ApplyBarProps) {
  const [prefs, setPrefs] = useState<ApplyPrefs>(() => read_apply_prefs(context));
  const [running, setRunning] = useState(false);
  const [message, setMessage] = useState<ApplyMessage | null>(null);

  const has_items = item_set(sd, build).blocks.length > 0;
  const missing_runes = !noRunes && rune_page(sd, build) === null;
  const change = (next: ApplyPrefs) => {
    setPrefs(next);
    write_apply_prefs(context, next);
  };
  const apply = () => {
    setRunning(true);
    setMessage(null);
    void apply_build(api, sd, build, prefs, noRunes).then((result) => {
      setMessage(result);
      setRunning(false);
    });
  };

  return (
    <ApplyControls
      sd={sd}
      spells={build.spells.slice(0, 2)}
      prefs={prefs}
      onPrefs={change}
      hasItems={has_items}
      disabledTitle={missing_runes ? 'op.gg has no rune page for this pick' : null}
      title={`Applies ${apply_parts(build, sd, prefs, noRunes).join(', ')} to this champion`}
      running={running}
      onApply={apply}
      message={message}
    />
  );
}

interface ApplyControlsProps {
  sd: StaticData;
  spells: readonly number[];
  prefs: ApplyPrefs;
  onPrefs: (prefs: ApplyPrefs) => void;
  hasItems: boolean;
  // Why the button is disabled; null when it can be used.
  disabledTitle: string | null;
  title: string;
  running: boolean;
  onApply: () => void;
  message: ApplyMessage | null;
}

// The apply button with the spells it writes, the two preferences and the
// last result.
export function ApplyControls({ sd, spells, prefs, onPrefs, hasItems, disabledTitle, title, running, onApply, message }: ApplyControlsProps) {
  return (
    <div className="apply-bar">
      <div className="apply-row">
        <button type="button" className="accent-button" disabled={running || disabledTitle !== null} title={disabledTitle ?? title} onClick={onApply}>
          {running ? 'Applying…' : 'Apply to lobby'}
        </button>
        <span className={prefs.spells ? 'apply-spells' : 'apply-spells dimmed'}>
          {spells.map((id, index) => (
            <Icon key={index} src={image_url.spell(sd, id)} size={24} title={sd.spells[String(id)]?.name} />
          ))}
        </span>
      </div>
      <div className="apply-row">
        <label>
          <input type="checkbox" checked={prefs.spells} onChange={(event) => onPrefs({ ...prefs, spells: event.target.checked })} />{' '}
          Summoner spells
        </label>
        <label title={hasItems ? undefined : 'No item set matches this rune page'}>
          <input
            type="checkbox"
            checked={hasItems && prefs.items}
            disabled={!hasItems}
            onChange={(event) => onPrefs({ ...prefs, items: event.target.checked })}
          />{' '}
          Item set
        </label>
      </div>
      {message && (
        <div className={message.error ? 'error' : 'muted'} role={message.error ? 'alert' : 'status'}>
          {message.text}
        </div>
      )}
    </div>
  );
}
