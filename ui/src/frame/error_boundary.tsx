import { Component, type ReactNode } from 'react';

import { failure_text } from '../api/bridge';

interface State {
  failure: string | null;
}

// A view that fails while drawing is replaced by a panel instead of taking the
// whole page down; "Try again" draws it again. The frame keys it by view, so
// changing tabs clears it too.
export class ErrorBoundary extends Component<{ children: ReactNode }, State> {
  state: State = { failure: null };

  static getDerivedStateFromError(error: unknown): State {
    return { failure: failure_text(error) };
  }

  render() {
    if (this.state.failure === null) return this.props.children;
    return (
      <div className="error-panel" role="alert">
        <p>This screen ran into a problem and couldn&apos;t be shown.</p>
        <p className="muted small">{this.state.failure}</p>
        <button type="button" onClick={() => this.setState({ failure: null })}>
          Try again
        </button>
      </div>
    );
  }
}
