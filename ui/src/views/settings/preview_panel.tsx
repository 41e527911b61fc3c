import type { SettingsPreview } from '../../api/types';
import { category_state, chosen_total, plural, total_text } from './transfer_texts';

interface PreviewPanelProps {
  preview: SettingsPreview;
  chosen: ReadonlySet<string>;
  busy: boolean;
  applying: boolean;
  onToggle: (category: string) => void;
  onApply: () => void;
  onCancel: () => void;
}

// What an opened settings file or link would change, category by category.
export function PreviewPanel({ preview, chosen, busy, applying, onToggle, onApply, onCancel }: PreviewPanelProps) {
  const total = chosen_total(preview.categories, chosen);
  const exported = preview.exportedAt ? Date.parse(preview.exportedAt) : Number.NaN;
  return (
    <div className="panel preview">
      <div>
        <strong>{preview.from ? `Settings from ${preview.from}` : 'Settings file'}</strong>
        <span className="muted">
          {' · '}
          {preview.fileName}
          {!Number.isNaN(exported) && ` · exported ${new Date(exported).toLocaleString()}`}
        </span>
      </div>
      <p>Pick what to bring into your League client:</p>
      <ul className="categories">
        {preview.categories.map((c) => {
          const usable = c.inFile && c.changes > 0;
          const on = chosen.has(c.category);
          return (
            <li key={c.category} className={usable ? 'category' : 'category dimmed'}>
              <label>
                <input type="checkbox" checked={on} disabled={!usable || busy} onChange={() => onToggle(c.category)} />{' '}
                <strong>{c.label}</strong> <span className="muted">· {c.detail}</span>
                <span className="muted"> · {category_state(c)}</span>
                {c.note && <span className="muted small"> {c.note}</span>}
              </label>
              {on && c.summary.length > 0 && (
                <ul className="summary small">
                  {c.summary.map((line, index) => (
                    <li key={index}>{line}</li>
                  ))}
                </ul>
              )}
            </li>
          );
        })}
      </ul>
      <p className="small">{total_text(total)}</p>
      <div className="actions">
        <button type="button" className="accent-button" disabled={busy || total === 0} onClick={onApply}>
          {applying ? 'Applying…' : `Apply ${plural(total, 'change')} to my League settings`}
        </button>
        <button type="button" className="link-button" onClick={onCancel}>
          Cancel
        </button>
      </div>
    </div>
  );
}
