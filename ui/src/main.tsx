import './styles/fonts.css';
import './styles/theme.css';
import './styles/components.css';

import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';

import { install_event_bridge } from './api/bridge';
import { AppFrame } from './frame/app_frame';

// The host may emit as soon as the page runs; be ready before the first draw.
install_event_bridge();

const root = document.getElementById('root');
if (root) {
  createRoot(root).render(
    <StrictMode>
      <AppFrame />
    </StrictMode>,
  );
}
