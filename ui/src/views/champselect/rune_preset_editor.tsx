import { useMemo, useRef, useState } from 'react';

import { api } from '../../api/commands';
import { error_message } from '../../api/error_message';
import type { Build, Preset, PresetItems, StaticData } from '../../api/types';
import { modal_close_handlers, useModalDialog } from '../../shared/components/confirm_dialog';
import { Icon } from '../../shared/components/icon';
import { image_url } from '../../shared/image_url';
import { STAT_SHARD_NAMES } from '../../shared/tables';
import { ItemPicker } from './item_picker';
import {
  type EditorPage,
  ITEM_LIMITS,
  NAME_LIMIT,
  SHARD_ROWS,
  check_page,
  choose_primary,
  choose_secondary,
  click_secondary,
  editor_page,
  find_tree,
  initial_items,
  initial_name,
  preset_to_save,
  searchable_items,
  secondary_rows,
} from './rune_editor';
import type { RuneOption } from './swiftplay';

const EMPTY_ITEMS: PresetItems = { starter: [], boots: [], core: [], situational: [] };

const ITEM_LISTS: readonly { key: keyof PresetItems; label: string }[] = [
  { key: 'starter', label: 'Starter' },
  { key: 'boots', label: 'Boots' },
  { key: 'core', label: 'Core' },
  { key: 'situational', label: 'Situational' },
];

interface RunePresetEditorProps {
  sd: StaticData;
  championId: number;
  lane: string;
  build: Build;
  option: RuneOption;
  onSaved: (preset: Preset) => void;
  onClose: () => void;
}

function RuneButton({ sd, id, size, chosen, onPick }: { sd: StaticData; id: number; size: number; chosen: boolean; onPick: () => void }) {
  const name = sd.runes[String(id)]?.name ?? `Rune ${id}`;
  return (
    <button type="button" className={chosen ? 'rune-choice chosen' : 'rune-choice'} aria-pressed={chosen} aria-label={name} title={name} onClick={onPick}>
      <Icon src={image_url.rune(sd, id)} size={size} />
    </button>
  );
}

// A modal editor of one rune page with an optional item build, saved as a
// preset: a preset in place, any other setup as a new one.
export function RunePresetEditor({ sd, championId, lane, build, option, onSaved, onClose }: RunePresetEditorProps) {
  const name_input = useRef<HTMLInputElement>(null);
  const dialog = useModalDialog(name_input);
  const [name, setName] = useState(() => initial_name(sd, championId, lane, option));
  const [page, setPage] = useState<EditorPage>(() => editor_page(option.page));
  const first_items = initial_items(build, option);
  const [itemsOn, setItemsOn] = useState(first_items !== null);
  const [items, setItems] = useState<PresetItems>(first_items ?? EMPTY_ITEMS);
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const shop = useMemo(() => searchable_items(sd), [sd]);

  const problem = check_page(sd, page, name);
  const primary_rows = find_tree(sd, page.primary)?.rows.slice(0, 4) ?? [];
  const sub_rows = secondary_rows(sd, page);
  const tree_name = (id: number) => sd.runes[String(id)]?.name ?? `Tree ${id}`;

  const save = () => {
    setSaving(true);
    setError(null);
    api.savePreset(preset_to_save(option, championId, name, page, itemsOn ? items : null)).then(
      (saved) => {
        setSaving(false);
        onSaved(saved);
      },
      (failure: unknown) => {
        setSaving(false);
        setError(error_message(failure));
      },
    );
  };
  const close = () => {
    if (!saving) onClose();
  };

  const tree_choice = (label: string, trees: readonly number[], chosen: number, pick: (tree: number) => void) => (
    <fieldset className="tree-choice">
      <legend>{label}</legend>
      {trees.map((id) => (
        <button key={id} type="button" className={id === chosen ? 'chip active' : 'chip'} aria-pressed={id === chosen} onClick={() => pick(id)}>
          <Icon src={image_url.rune(sd, id)} size={18} /> {tree_name(id)}
        </button>
      ))}
    </fieldset>
  );

  return (
    <dialog
      ref={dialog}
      className="modal-dialog preset-editor"
      aria-labelledby="preset-editor-title"
      {...modal_close_handlers(close)}
    >
      <h3 id="preset-editor-title">Rune preset</h3>
      <label className="preset-name">
        Preset name
        <input ref={name_input} type="text" maxLength={NAME_LIMIT} value={name} onChange={(event) => setName(event.target.value)} />
      </label>
      <div className="editor-trees">
        <div>
          {tree_choice('Primary', sd.trees.map((tree) => tree.id), page.primary, (tree) => setPage(choose_primary(page, tree)))}
          {primary_rows.map((row, r) => (
            <div key={r} className={r === 0 ? 'rune-row keystones' : 'rune-row'} role="group" aria-label={r === 0 ? 'Keystone' : `Primary row ${r}`}>
              {row.map((id) => (
                <RuneButton
                  key={id}
                  sd={sd}
                  id={id}
                  size={r === 0 ? 36 : 28}
                  chosen={page.runes[r] === id}
                  onPick={() => setPage({ ...page, runes: page.runes.map((old, n) => (n === r ? id : old)) })}
                />
              ))}
            </div>
          ))}
        </div>
        <div>
          {tree_choice(
            'Secondary',
            sd.trees.map((tree) => tree.id).filter((id) => id !== page.primary),
            page.secondary,
            (tree) => setPage(choose_secondary(page, tree)),
          )}
          {sub_rows.map((row, r) => (
            <div key={r} className="rune-row" role="group" aria-label={`Secondary row ${r + 1}`}>
              {row.map((id) => (
                <RuneButton key={id} sd={sd} id={id} size={28} chosen={page.sub.includes(id)} onPick={() => setPage({ ...page, sub: click_secondary(sub_rows, page.sub, id) })} />
              ))}
            </div>
          ))}
          <fieldset className="shard-rows">
            <legend>Stat shards</legend>
            {SHARD_ROWS.map((row, r) => (
              <div key={r} className="chips" role="group" aria-label={`Stat shard row ${r + 1}`}>
                {row.map((id) => (
                  <button
                    key={id}
                    type="button"
                    className={page.shards[r] === id ? 'chip active' : 'chip'}
                    aria-pressed={page.shards[r] === id}
                    onClick={() => setPage({ ...page, shards: page.shards.map((old, n) => (n === r ? id : old)) })}
                  >
                    {STAT_SHARD_NAMES.get(id) ?? String(id)}
                  </button>
                ))}
              </div>
            ))}
          </fieldset>
        </div>
      </div>
      <label>
        <input type="checkbox" checked={itemsOn} onChange={(event) => setItemsOn(event.target.checked)} /> Save an item build with this preset
      </label>
      {itemsOn && (
        <div className="item-pickers">
          {ITEM_LISTS.map(({ key, label }) => (
            <ItemPicker key={key} sd={sd} label={label} limit={ITEM_LIMITS[key]} ids={items[key]} items={shop} onChange={(ids) => setItems({ ...items, [key]: ids })} />
          ))}
        </div>
      )}
      <div className={problem ? 'check-message warning' : 'check-message teal'} role="status">
        {problem ?? 'Valid rune page.'}
      </div>
      {error !== null && (
        <div className="error" role="alert">
          {error}
        </div>
      )}
      <div className="dialog-actions">
        <button type="button" disabled={saving} onClick={onClose}>
          Cancel
        </button>
        <button type="button" className="accent-button" disabled={saving || problem !== null} onClick={save}>
          {option.preset ? 'Save preset' : 'Save as preset'}
        </button>
      </div>
    </dialog>
  );
}
