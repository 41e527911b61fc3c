import { type FormEvent, useEffect, useRef, useState } from 'react';

import { api } from '../../api/commands';
import { error_message } from '../../api/error_message';
import type { SettingsPreview, ShareLink } from '../../api/types';
import { copy_text } from './clipboard';
import { ConfirmDialog } from '../../shared/components/confirm_dialog';
import { SHARE_WEB_HOST } from './constants';
import { PreviewPanel } from './preview_panel';
import { apply_message, initially_chosen, local_date, local_date_time } from './transfer_texts';

type Message = { text: string; error: boolean } | null;

// Exporting, sharing, opening, applying and undoing League game settings.
export function SettingsTransfer() {
  const [busy, setBusy] = useState<string | null>(null);
  const [message, setMessage] = useState<Message>(null);
  const [preview, setPreview] = useState<SettingsPreview | null>(null);
  const [chosen, setChosen] = useState<Set<string>>(new Set());
  const [link_text, setLinkText] = useState('');
  const [links, setLinks] = useState<ShareLink[] | null>(null);
  const [created, setCreated] = useState<ShareLink | null>(null);
  const [backup, setBackup] = useState<string | null>(null);
  const [confirming, setConfirming] = useState(false);
  const alive = useRef(true);

  const read_backup = () =>
    api.settingsBackupInfo().then(
      (taken) => alive.current && setBackup(taken),
      () => alive.current && setBackup(null),
    );

  useEffect(() => {
    alive.current = true;
    void read_backup();
    return () => {
      alive.current = false;
    };
  }, []);

  // Every action: busy, no message, run; a failure shows its sentence.
  const run = async (name: string, action: () => Promise<void>) => {
    setBusy(name);
    setMessage(null);
    try {
      await action();
    } catch (failure) {
      if (alive.current) setMessage({ text: error_message(failure), error: true });
    } finally {
      if (alive.current) setBusy(null);
    }
  };

  const open_preview = (opened: SettingsPreview | null) => {
    if (!opened || !alive.current) return;
    setPreview(opened);
    setChosen(initially_chosen(opened.categories));
  };

  const export_file = () =>
    run('export', async () => {
      const path = await api.settingsExport();
      if (path !== null && alive.current) setMessage({ text: `Saved to ${path}. Nothing in League was changed.`, error: false });
    });

  const create_link = () =>
    run('share', async () => {
      const link = await api.shareCreate();
      if (!alive.current) return;
      setCreated(link);
      setLinks(null);
      const copied = await copy_text(link.url);
      setMessage({
        text: copied ? 'Link created and copied. Send it to a friend.' : 'Link created. Copy it and send it to a friend.',
        error: false,
      });
    });

  const copy_created = async () => {
    if (!created) return;
    const copied = await copy_text(created.url);
    setMessage(copied ? { text: 'Link copied.', error: false } : { text: 'Select the link and copy it.', error: true });
  };

  const list_links = () =>
    run('list', async () => {
      const answer = await api.shareList();
      if (alive.current) setLinks(answer.links);
    });

  const delete_link = (id: string) =>
    run('delete', async () => {
      await api.shareDelete(id);
      if (!alive.current) return;
      setLinks((now) => now?.filter((link) => link.id !== id) ?? null);
      setCreated((now) => (now?.id === id ? null : now));
    });

  const open_file = () => run('open', async () => open_preview(await api.settingsOpen()));

  const open_link = (event: FormEvent) => {
    event.preventDefault();
    if (link_text.trim() === '') return;
    void run('open-link', async () => open_preview(await api.settingsOpenLink(link_text)));
  };

  const apply = () =>
    run('apply', async () => {
      const categories = preview ? preview.categories.filter((c) => chosen.has(c.category)).map((c) => c.category) : [];
      const outcome = await api.settingsApply(categories);
      if (!alive.current) return;
      setPreview(null);
      await read_backup();
      setMessage(apply_message(outcome));
    });

  const undo = () =>
    run('undo', async () => {
      await api.settingsUndo();
      await read_backup();
      if (alive.current) setMessage({ text: 'Your previous settings are back. They apply to your next game.', error: false });
    });

  const disabled = busy !== null;
  return (
    <section className="settings-section">
      <h2>League game settings</h2>
      <p className="muted">
        Copy your keybinds, quick cast and other League settings, or bring in a friend's. Works while the League client
        is open and you're not in a game. Changes apply to your next game.
      </p>

      <div className="block">
        <h3>Share your settings</h3>
        <div className="action">
          <button type="button" disabled={disabled} onClick={export_file}>
            Import Settings from LoL Client
          </button>
          <span className="muted small">Copies your current League settings into a file you can keep or send. Nothing in League changes.</span>
        </div>
        <div className="action">
          <button type="button" disabled={disabled} onClick={create_link}>
            Create share link
          </button>
          <span className="muted small">Uploads a copy of your settings and gives you a link to send. Links expire after 30 days.</span>
        </div>
        {created && (
          <div className="created-link">
            <label>
              Share link
              <input readOnly value={created.url} onFocus={(event) => event.target.select()} />
            </label>
            <button type="button" onClick={() => void copy_created()}>
              Copy
            </button>
          </div>
        )}
        <button type="button" className="link-button" disabled={disabled} onClick={list_links}>
          {links === null ? 'Show my share links' : 'Refresh my links'}
        </button>
        {links !== null &&
          (links.length === 0 ? (
            <p className="muted small">No active links.</p>
          ) : (
            <ul className="share-links">
              {links.map((link) => (
                <li key={link.id}>
                  <span>{link.url}</span> <span className="muted small">expires {local_date(link.expiresAt)}</span>{' '}
                  <button type="button" className="link-button" onClick={() => void copy_text(link.url)}>
                    Copy
                  </button>{' '}
                  <button type="button" className="link-button" disabled={disabled} onClick={() => delete_link(link.id)}>
                    Delete
                  </button>
                </li>
              ))}
            </ul>
          ))}
      </div>

      <div className="block">
        <h3>Use someone's settings</h3>
        <div className="action">
          <button type="button" disabled={disabled} onClick={open_file}>
            Export Settings to LoL Client
          </button>
          <span className="muted small">
            Opens a .tarnwick-settings file and shows what it would change in League. Nothing changes until you click Apply.
          </span>
        </div>
        <form className="action" onSubmit={open_link}>
          <input
            className="share-link-field"
            aria-label="Share link to open"
            placeholder={`…or paste a share link (${SHARE_WEB_HOST}/s/…)`}
            spellCheck={false}
            value={link_text}
            onChange={(event) => setLinkText(event.target.value)}
          />
          <button type="submit" disabled={disabled || link_text.trim() === ''}>
            Open link
          </button>
        </form>
        {preview && (
          <PreviewPanel
            preview={preview}
            chosen={chosen}
            busy={disabled}
            applying={busy === 'apply'}
            onToggle={(category) =>
              setChosen((now) => {
                const next = new Set(now);
                if (!next.delete(category)) next.add(category);
                return next;
              })
            }
            onApply={() => void apply()}
            onCancel={() => setPreview(null)}
          />
        )}
        {backup !== null && (
          <div className="action">
            <button type="button" disabled={disabled} onClick={() => setConfirming(true)}>
              Undo last settings change
            </button>
            <span className="muted small">
              Puts back the League settings you had before the last change ({local_date_time(backup)}).
            </span>
          </div>
        )}
      </div>

      {message &&
        (message.error ? (
          <div className="error" role="alert">
            {message.text}
          </div>
        ) : (
          <div className="panel small" role="status">
            {message.text}
          </div>
        ))}
      {confirming && (
        <ConfirmDialog
          message="Put back the League settings you had before the last change?"
          confirmLabel="Undo"
          onConfirm={() => void undo()}
          onClose={() => setConfirming(false)}
        />
      )}
    </section>
  );
}
