import { useEffect, useState, type MouseEvent } from 'react';

import { window_controls } from '../api/window_controls';
import { Logo } from './logo';

const ignore = () => {};

// The page's own title bar: the whole bar moves the window, a double click
// toggles maximise, and three buttons on the right.
export function TitleBar() {
  const [maximized, setMaximized] = useState(false);

  useEffect(() => {
    let current = true;
    const read = () => {
      window_controls.isMaximized().then((value) => current && setMaximized(value === true), ignore);
    };
    read();
    window.addEventListener('resize', read);
    return () => {
      current = false;
      window.removeEventListener('resize', read);
    };
  }, []);

  const drag = (event: MouseEvent) => {
    if (event.button !== 0 || event.detail > 1) return;
    if ((event.target as HTMLElement).closest('button')) return;
    window_controls.startDragging().catch(ignore);
  };
  const double_click = (event: MouseEvent) => {
    if ((event.target as HTMLElement).closest('button')) return;
    window_controls.toggleMaximize().catch(ignore);
  };
  const maximize_label = maximized ? 'Restore' : 'Maximize';

  return (
    // The bar is the window's drag handle, a pointer gesture by nature; the
    // keyboard reaches the same actions through the three buttons.
    // eslint-disable-next-line jsx-a11y/no-static-element-interactions
    <header className="title-bar" onMouseDown={drag} onDoubleClick={double_click}>
      <Logo height={30} />
      <div className="title-bar-controls">
        <button type="button" className="title-button" title="Minimize" aria-label="Minimize"
          onClick={() => window_controls.minimize().catch(ignore)}>
          <svg viewBox="0 0 10 10" width="10" height="10" aria-hidden="true">
            <path d="M0 5h10" stroke="currentColor" />
          </svg>
        </button>
        <button type="button" className="title-button" title={maximize_label} aria-label={maximize_label}
          onClick={() => window_controls.toggleMaximize().catch(ignore)}>
          <svg viewBox="0 0 10 10" width="10" height="10" aria-hidden="true">
            {maximized ? (
              <path d="M2.5 0.5h7v7M0.5 2.5h7v7h-7z" fill="none" stroke="currentColor" />
            ) : (
              <rect x="0.5" y="0.5" width="9" height="9" fill="none" stroke="currentColor" />
            )}
          </svg>
        </button>
        <button type="button" className="title-button close" title="Close to tray" aria-label="Close"
          onClick={() => window_controls.close().catch(ignore)}>
          <svg viewBox="0 0 10 10" width="10" height="10" aria-hidden="true">
            <path d="M0 0l10 10M10 0L0 10" stroke="currentColor" />
          </svg>
        </button>
      </div>
    </header>
  );
}
