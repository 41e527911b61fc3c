import { type KeyboardEvent, type RefObject, type SyntheticEvent, useEffect, useRef } from 'react';

// Opens a <dialog> as modal while mounted, focuses `first` inside it, and
// gives focus back to what had it before on close.
export function useModalDialog(first: RefObject<HTMLElement | null>): RefObject<HTMLDialogElement | null> {
  const dialog = useRef<HTMLDialogElement>(null);
  useEffect(() => {
    const before = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    const element = dialog.current;
    if (element && typeof element.showModal === 'function' && !element.open) element.showModal();
    else element?.setAttribute('open', '');
    first.current?.focus();
    return () => {
      if (element?.open && typeof element.close === 'function') element.close();
      before?.focus();
    };
  // eslint-disable-next-line react-hooks/exhaustive-deps -- opened once per mount; `first` is a ref, read as it opens
  }, []);
  return dialog;
}

// Escape and the dialog's own cancel both go through `close`.
export function modal_close_handlers(close: () => void) {
  return {
    onCancel: (event: SyntheticEvent) => {
      event.preventDefault();
      close();
    },
    onKeyDown: (event: KeyboardEvent) => {
      if (event.key === 'Escape') {
        event.preventDefault();
        close();
      }
    },
  };
}

interface ConfirmDialogProps {
  message: string;
  confirmLabel: string;
  onConfirm: () => void;
  onClose: () => void;
}

// A modal question inside the page: focus moves into it, Escape or Cancel
// closes it, and focus returns to what had it before.
export function ConfirmDialog({ message, confirmLabel, onConfirm, onClose }: ConfirmDialogProps) {
  const confirm = useRef<HTMLButtonElement>(null);
  const dialog = useModalDialog(confirm);

  return (
    <dialog
      ref={dialog}
      className="confirm-dialog"
      aria-labelledby="confirm-dialog-text"
      {...modal_close_handlers(onClose)}
    >
      <p id="confirm-dialog-text">{message}</p>
      <div className="dialog-actions">
        <button type="button" onClick={onClose}>
          Cancel
        </button>
        <button
          ref={confirm}
          type="button"
          className="accent-button"
          onClick={() => {
            onClose();
            onConfirm();
          }}
        >
          {confirmLabel}
        </button>
      </div>
    </dialog>
  );
}
