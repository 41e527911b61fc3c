import { useEffect, useState } from 'react';

import { api } from '../../api/commands';
import { error_message } from '../../api/error_message';
import type { Preset, RecommendedPage, StaticData, SwiftplaySlot } from '../../api/types';
import { BuildPanel } from '../../shared/build/build_panel';
import { LaneChips } from '../../shared/build/lane_chips';
import { useLatest } from '../../shared/build/use_latest';
import { ConfirmDialog } from '../../shared/components/confirm_dialog';
import { Icon } from '../../shared/components/icon';
import { ErrorBox } from '../../shared/components/status';
import { image_url } from '../../shared/image_url';
import { position_label, position_lane } from '../../shared/tables';
import type { ApplyMessage } from './apply';
import { ApplyControls } from './apply_bar';
import type { ApplyPrefs } from './champ_select';
import { RunePresetEditor } from './rune_preset_editor';
import {
  type RuneOption,
  type SwiftChoice,
  card_choice,
  champion_name,
  flash_order,
  opgg_note,
  rune_options,
  selected_option,
  shown_build,
  team_position,
} from './swiftplay';

export const LOBBY_ONLY = 'Apply works in the lobby, before you queue';

interface SwiftplayCardProps {
  sd: StaticData;
  slot: SwiftplaySlot;
  inLobby: boolean;
  prefs: ApplyPrefs;
  onPrefs: (prefs: ApplyPrefs) => void;
  running: boolean;
  message: ApplyMessage | null;
  onChoice: (index: number, choice: SwiftChoice | null) => void;
  onApply: (index: number, choice: SwiftChoice | null) => void;
}

const same_ids = (a: readonly number[], b: readonly number[]) => a.length === b.length && a.every((id, n) => id === b[n]);

function OptionRow({ sd, option, name, checked, onSelect, onEdit, onDelete }: {
  sd: StaticData;
  option: RuneOption;
  name: string;
  checked: boolean;
  onSelect: () => void;
  onEdit: () => void;
  onDelete: () => void;
}) {
  const pct = (x: number | undefined) => ((x ?? 0) * 100).toFixed(1);
  const second = option.key === 'opgg' ? `op.gg · ${pct(option.winRate)}% win · ${pct(option.pickRate)}% pick` : option.source;
  return (
    <div className={checked ? 'rune-option selected' : 'rune-option'}>
      <label>
        <input type="radio" name={name} checked={checked} onChange={onSelect} />
        <Icon src={image_url.rune(sd, option.page.perkIds[0] ?? 0)} size={30} />
        <Icon src={image_url.rune(sd, option.page.primaryStyleId)} size={18} />
        <Icon src={image_url.rune(sd, option.page.subStyleId)} size={18} />
        <span className="rune-option-text">
          <span>{option.label}</span>
          <span className="muted">{second}</span>
          {option.note && <span className="muted small">{option.note}</span>}
        </span>
      </label>
      <button type="button" className="link-button" onClick={onEdit}>
        Edit
      </button>
      {option.preset && (
        <button type="button" className="link-button" onClick={onDelete}>
          Delete
        </button>
      )}
    </div>
  );
}

// One pick of the lobby: its op.gg build, the rune setups to choose from and
// what applying it writes. Mount it afresh for every champion.
export function SwiftplayCard({ sd, slot, inLobby, prefs, onPrefs, running, message, onChoice, onApply }: SwiftplayCardProps) {
  const champion = slot.championId;
  const name = champion_name(sd, champion);
  const [lane, setLane] = useState<string | null>(() => position_lane(slot.position));
  const [selected, setSelected] = useState<string | null>('opgg');
  const [presets, setPresets] = useState<Preset[]>([]);
  const [presetRound, setPresetRound] = useState(0);
  const [editing, setEditing] = useState<RuneOption | null>(null);
  const [deleting, setDeleting] = useState<Preset | null>(null);
  const [deleteError, setDeleteError] = useState<string | null>(null);

  useEffect(() => {
    if (lane !== null) return;
    let current = true;
    void api.defaultLane(name).then((found) => current && setLane(found));
    return () => {
      current = false;
    };
  }, [lane, name]);

  useEffect(() => {
    let current = true;
    api.presets(champion).then(
      (list) => current && setPresets(list),
      () => current && setPresets([]),
    );
    return () => {
      current = false;
    };
  }, [champion, presetRound]);

  const loaded = useLatest(`${champion}:${lane}`, lane !== null ? () => api.build(champion, lane, 'ranked') : null);
  const build = loaded.state === 'ok' ? loaded.value : null;
  const failure = loaded.state === 'failed' ? error_message(loaded.error) : null;
  const settled = build !== null || failure !== null;
  const shards = build?.runes?.shards ?? [];
  const recommended = useLatest<RecommendedPage[]>(
    `${champion}:${lane}:${build !== null}:${failure !== null}:${shards.join(',')}`,
    settled && lane !== null ? () => api.recommendedPages(champion, team_position(lane), shards).catch(() => []) : null,
  );
  const pages = recommended.state === 'ok' ? recommended.value : [];

  const options = rune_options(sd, build, pages, presets);
  const option = selected_option(options, selected);
  const choice = build && lane !== null ? card_choice(sd, build, lane, option) : null;
  const report_key = JSON.stringify([build?.championId, build?.position, lane, option?.key, option?.page.perkIds, option?.preset?.items]);
  useEffect(() => {
    onChoice(slot.index, choice);
    // eslint-disable-next-line react-hooks/exhaustive-deps -- reported again only when what the choice is made of changes
  }, [report_key]);

  const pick_lane = (next: string) => {
    setLane(next);
    setSelected('opgg');
  };
  const on_saved = (preset: Preset) => {
    setEditing(null);
    setSelected(`p${preset.id}`);
    setPresetRound((round) => round + 1);
  };
  const delete_preset = (preset: Preset) => {
    setDeleteError(null);
    api.deletePreset(preset.id).then(
      () => {
        if (option?.key === `p${preset.id}`) setSelected('opgg');
        setPresetRound((round) => round + 1);
      },
      (failure: unknown) => setDeleteError(error_message(failure)),
    );
  };

  const on_slot = option !== null && same_ids(option.page.perkIds, slot.perkIds);
  const shown = build && lane !== null && option ? shown_build(sd, build, lane, option) : null;
  const spells = choice ? (flash_order(slot.spells, choice.spells) ?? choice.spells.slice(0, 2)) : [];
  const parts = [...(choice?.page ? ['runes'] : []), ...(prefs.spells && spells.length === 2 ? ['spells'] : []), ...(prefs.items && choice?.items ? ['item set'] : [])];

  return (
    <section className="panel swift-card" aria-label={`${name} card`}>
      <header className="pick-header">
        <Icon src={image_url.champion(sd, champion)} size={48} />
        <div>
          <h3>{name}</h3>
          <div className="muted">
            {position_label(slot.position) || 'Fill'} in the lobby
            {on_slot && ' · selected runes are on this slot'}
          </div>
        </div>
      </header>
      <LaneChips lane={lane} onPick={pick_lane} />
      {failure !== null && <ErrorBox message={failure} />}
      {!settled && <div className="muted">Loading build…</div>}
      {build && lane !== null && (
        <>
          <div className="runes-label">Runes</div>
          <div className="rune-options" role="radiogroup" aria-label="Rune setup">
            {options.map((entry) => (
              <OptionRow
                key={entry.key}
                sd={sd}
                option={entry}
                name={`runes-${slot.index}`}
                checked={entry.key === option?.key}
                onSelect={() => setSelected(entry.key)}
                onEdit={() => setEditing(entry)}
                onDelete={() => entry.preset && setDeleting(entry.preset)}
              />
            ))}
          </div>
          {deleteError !== null && <ErrorBox message={deleteError} />}
          <ApplyControls
            sd={sd}
            spells={spells}
            prefs={prefs}
            onPrefs={onPrefs}
            hasItems={!!choice?.items}
            disabledTitle={!inLobby ? LOBBY_ONLY : !choice?.page ? 'No rune page selected' : null}
            title={`Applies ${parts.join(', ')} to this slot`}
            running={running}
            onApply={() => onApply(slot.index, choice)}
            message={message}
          />
          {option && shown && (
            <div className="shown-build">
              <h4>Build for: {option.label}</h4>
              <div className={shown.folded.length > 0 ? 'build-note warning' : 'build-note muted'}>{shown.note}</div>
              <BuildPanel sd={sd} build={shown.build} parts={shown.parts} />
              {shown.folded.length > 0 && (
                <details className="folded-build">
                  <summary>op.gg build (for a different rune page)</summary>
                  <p className="muted">
                    {opgg_note(sd, build, lane)}. It's played with op.gg's rune page, not the one selected above, so it isn't imported with these
                    runes.
                  </p>
                  <BuildPanel sd={sd} build={build} parts={shown.folded} />
                </details>
              )}
              <BuildPanel sd={sd} build={build} parts={['matchups']} />
            </div>
          )}
        </>
      )}
      {editing && build && lane !== null && (
        <RunePresetEditor sd={sd} championId={champion} lane={lane} build={build} option={editing} onSaved={on_saved} onClose={() => setEditing(null)} />
      )}
      {deleting && (
        <ConfirmDialog
          message={`Delete the preset "${deleting.name}"?`}
          confirmLabel="Delete"
          onConfirm={() => delete_preset(deleting)}
          onClose={() => setDeleting(null)}
        />
      )}
    </section>
  );
}
