import '../views.css';
import './tierlist.css';

import { useState } from 'react';

import { api } from '../../api/commands';
import { error_message } from '../../api/error_message';
import type { PatchChanges, StaticData, TierListAnswer } from '../../api/types';
import { useFrame } from '../../frame/frame_context';
import { RateCells } from '../../shared/build/build_panel';
import { lane_label } from '../../shared/build/import_builders';
import { LaneChips } from '../../shared/build/lane_chips';
import { type Loaded, useLatest } from '../../shared/build/use_latest';
import { Icon } from '../../shared/components/icon';
import { ErrorBox } from '../../shared/components/status';
import { time_ago } from '../../shared/format';
import { image_url } from '../../shared/image_url';
import { FIRST_SORT, PATCH_MARKS, type Sort, type SortColumn, change_counts, next_sort, sort_rows, tier_rows } from './tier_rows';

// The table's own column widths (not its contents') keep the columns in
// place when the role changes.
const COLUMNS: readonly { column: SortColumn; label: string; className?: string }[] = [
  { column: 'champion', label: 'Champion' },
  { column: 'tier', label: 'Tier', className: 'col-tier' },
  { column: 'winRate', label: 'Win rate', className: 'col-rate num' },
  { column: 'pickRate', label: 'Pick rate', className: 'col-rate num' },
  { column: 'banRate', label: 'Ban rate', className: 'col-rate num' },
];

function tier_class(tier: string): string {
  if (tier === 'S' || tier === 'A') return 'tier-letter good';
  if (tier === 'C' || tier === 'D') return 'tier-letter poor';
  return 'tier-letter';
}

function PatchStrip({ list, changes }: { list: Loaded<TierListAnswer>; changes: Loaded<PatchChanges> }) {
  const answer = changes.state === 'ok' ? changes.value : null;
  const patch = answer?.patch || (list.state === 'ok' ? list.value.patch : '');
  // The patch changes fail on their own: the table still shows.
  if (changes.state === 'failed') return <div className="patch-strip error">{error_message(changes.error)}</div>;
  if (!patch) return null;
  if (!answer || answer.pending) {
    return (
      <div className="patch-strip">
        <strong>Patch {patch}</strong>
        <span className="muted">Patch changes aren't available yet.</span>
      </div>
    );
  }
  const counts = change_counts(answer);
  const notes = answer.notesUrl;
  return (
    <div className="patch-strip">
      <strong>Patch {patch}</strong>
      <span className="teal">{counts.buff} buffed</span>·<span className="coral">{counts.nerf} nerfed</span>·
      <span className="muted">{counts.adjusted} adjusted</span>
      {notes && (
        <button type="button" className="link-button" onClick={() => void api.openPatchNotes(notes).catch(() => {})}>
          Read the official notes ↗
        </button>
      )}
    </div>
  );
}

function TierTable({ sd, list, changes, role, sort, onSort, onlyChanged }: {
  sd: StaticData;
  list: TierListAnswer;
  changes: PatchChanges | null;
  role: string;
  sort: Sort;
  onSort: (column: SortColumn) => void;
  onlyChanged: boolean;
}) {
  const { openChampion } = useFrame();
  const rows = sort_rows(tier_rows(sd, list, changes, onlyChanged), sort);
  const patch = changes?.patch || list.patch;
  return (
    <table className="tier-table fixed">
      <colgroup>
        {COLUMNS.map(({ column, className }) => (
          <col key={column} className={className} />
        ))}
      </colgroup>
      <thead>
        <tr>
          {COLUMNS.map(({ column, label, className }) => {
            const active = sort.column === column;
            return (
              <th key={column} className={className} aria-sort={active ? (sort.descending ? 'descending' : 'ascending') : undefined}>
                <button type="button" className="sort-button" onClick={() => onSort(column)}>
                  {label}
                  {active && (sort.descending ? ' ▾' : ' ▴')}
                </button>
              </th>
            );
          })}
        </tr>
      </thead>
      <tbody>
        {rows.length === 0 && (
          <tr>
            <td colSpan={COLUMNS.length} className="muted">
              {onlyChanged ? 'No champions in this role were changed this patch.' : 'No data.'}
            </td>
          </tr>
        )}
        {rows.map((row) => {
          const id = row.championId;
          const open = id === null ? undefined : () => openChampion({ championId: id, lane: role });
          const mark = row.label ? PATCH_MARKS[row.label] : null;
          return (
            <tr key={row.champion} className={open ? 'clickable' : undefined} onClick={open}>
              <td>
                <span className="tier-champion">
                  <Icon src={id === null ? null : image_url.tile(sd, id)} size={28} />
                  {open ? (
                    <button type="button" className="link-button" title={`Open ${row.champion} ${lane_label(role)} build`}>
                      {row.champion}
                    </button>
                  ) : (
                    <span>{row.champion}</span>
                  )}
                  {mark && (
                    <span className={`patch-mark ${mark.className}`} title={`${mark.word} in ${patch}`}>
                      {mark.mark}
                    </span>
                  )}
                </span>
              </td>
              <td>
                <span className={tier_class(row.tier)}>{row.tier}</span>
              </td>
              <RateCells row={row} />
            </tr>
          );
        })}
      </tbody>
    </table>
  );
}

// The Tier List tab: the service's tier list per role with this patch's
// changes; a row opens the champion's build.
export default function TierListView() {
  const sd = useFrame().staticData;
  const [role, setRole] = useState('mid');
  const [only_changed, setOnlyChanged] = useState(false);
  const [sort, setSort] = useState<Sort>(FIRST_SORT);
  const [round, setRound] = useState(0);

  // After a Refresh every load asks afresh, past the page cache.
  const fresh = round > 0;
  const list = useLatest(`${role}:${round}`, () => api.tierlist(role, fresh));
  const changes = useLatest(`${role}:${round}`, () => api.patchChanges(fresh));
  const loading = list.state === 'loading' || changes.state === 'loading';
  if (!sd) return null;

  return (
    <div className="view tier-list" data-view="tierlist">
      <div className="tier-head">
        <h2>Tier List</h2>
        <button type="button" disabled={loading} onClick={() => setRound((n) => n + 1)}>
          {loading ? 'Loading…' : 'Refresh'}
        </button>
      </div>
      <PatchStrip list={list} changes={changes} />
      <div className="tier-controls">
        <LaneChips lane={role} onPick={setRole} label="Role" />
        <label>
          <input type="checkbox" checked={only_changed} onChange={(event) => setOnlyChanged(event.target.checked)} /> Show only
          changed this patch
        </label>
      </div>
      {list.state === 'failed' && <ErrorBox message={error_message(list.error)} />}
      {list.state === 'loading' && <div className="muted">Loading tier list…</div>}
      {list.state === 'ok' && (
        <>
          <TierTable
            sd={sd}
            list={list.value}
            changes={changes.state === 'ok' && !changes.value.pending ? changes.value : null}
            role={role}
            sort={sort}
            onSort={(column) => setSort(next_sort(sort, column))}
            onlyChanged={only_changed}
          />
          <div className="tier-foot muted">
            <span>Data: OP.GG · all ranks</span>
            <span>Updated {time_ago(list.value.updatedAt)}</span>
          </div>
        </>
      )}
    </div>
  );
}
