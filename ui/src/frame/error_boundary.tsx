import { Component, type ErrorInfo, type ReactNode } from 'react';

interface State {
  failure: string | null;
}

function failure_text(error: unknown): string {
  if (error instanceof Error) return error.message;
  return String(error);
}

// A view that fails while drawing is replaced by a panel instead of taking the
// whole page down; "Try again" draws it again. The frame keys it by view, so
// changing tabs clears it too.
export class ErrorBoundary extends Component<{ children: ReactNode }, State> {
  state: State = { failure: null };

  static getDerivedStateFromError(error: unknown): State {
    return { failure: failure_text(error) };
  }

  componentDidCatch(_error: unknown, _info: ErrorInfo): void {
    // The panel says it; React has already reported the failure.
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
