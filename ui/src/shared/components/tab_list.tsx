// A row of tabs that the arrow keys move through (wrapping round), with
// focus following the chosen tab. Each tab's id is idOf(key), for the panel's
// aria-labelledby.
interface TabListProps<K extends string> {
  label: string;
  tabs: readonly { key: K; label: string }[];
  current: K;
  idOf: (key: K) => string;
  onChoose: (key: K) => void;
}

export function TabList<K extends string>({ label, tabs, current, idOf, onChoose }: TabListProps<K>) {
  return (
    <div className="tabs" role="tablist" aria-label={label}>
      {tabs.map((t, index) => (
        <button
          key={t.key}
          id={idOf(t.key)}
          type="button"
          role="tab"
          aria-selected={current === t.key}
          tabIndex={current === t.key ? 0 : -1}
          className={current === t.key ? 'tab active' : 'tab'}
          onClick={() => onChoose(t.key)}
          onKeyDown={(event) => {
            const step = event.key === 'ArrowRight' ? 1 : event.key === 'ArrowLeft' ? -1 : 0;
            if (step === 0) return;
            event.preventDefault();
            const next = tabs[(index + step + tabs.length) % tabs.length].key;
            onChoose(next);
            document.getElementById(idOf(next))?.focus();
          }}
        >
          {t.label}
        </button>
      ))}
    </div>
  );
}
