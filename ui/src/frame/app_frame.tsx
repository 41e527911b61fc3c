import './frame.css';

import { SignInGate } from './sign_in_gate';
import { TitleBar } from './title_bar';

// The whole page: the title bar, then the sign-in gate with its bars and
// whatever it lets the user see.
export function AppFrame() {
  return (
    <div className="app-frame">
      <TitleBar />
      <SignInGate />
    </div>
  );
}
