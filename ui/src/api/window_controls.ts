// The page's own title bar asks the host for these window operations; they
// travel like commands, under "window/". Without a window (the browser test
// harness) they do nothing.
import { call_command } from './bridge';

export const window_controls = {
  minimize: () => call_command<unknown>('window/minimize'),
  toggleMaximize: () => call_command<unknown>('window/toggle_maximize'),
  // The host hides the window in the tray instead of closing it.
  close: () => call_command<unknown>('window/close'),
  // Asked while the pointer button is held: the window follows the pointer.
  startDragging: () => call_command<unknown>('window/start_dragging'),
  isMaximized: () => call_command<boolean>('window/is_maximized'),
};
