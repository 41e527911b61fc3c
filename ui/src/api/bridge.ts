// The page's only road to the back end. Whichever host runs the page (the
// desktop window or the browser test harness) defines window.__TARNWICK__
// before any page script runs; commands are POSTs to its ipcBase, and the host
// delivers events by calling the emit function the page puts on that object.
import type { EventName, EventPayloads } from './generated/records';

// The events, their names and payloads come from the back end's event table.
export type { EventName, EventPayloads };

export interface TarnwickBridge {
  invokeKey: string;
  ipcBase: string;
  imageBase: string;
  emit?: (name: string, payload: unknown) => void;
}

declare global {
  interface Window {
    __TARNWICK__?: TarnwickBridge;
  }
}

export const NO_BRIDGE = 'Tarnwick is not connected to this page.';

export function current_bridge(): TarnwickBridge | undefined {
  return typeof window === 'undefined' ? undefined : window.__TARNWICK__;
}

// The text of a thrown value: the message of an Error, else the value as text.
export function failure_text(error: unknown): string {
  if (typeof error === 'string') return error;
  if (error instanceof Error) return error.message;
  return String(error);
}

// Sends one command with its JSON argument object and settles with the
// answer, or rejects with the failure text exactly as the back end wrote it.
export async function call_command<T>(command: string, args?: object): Promise<T> {
  const bridge = current_bridge();
  if (!bridge) throw NO_BRIDGE;
  let response: Response;
  let body: string;
  try {
    response = await fetch(`${bridge.ipcBase}/${command}`, {
      method: 'POST',
      headers: {
        'Content-Type': 'application/json',
        'Tarnwick-Invoke-Key': bridge.invokeKey,
      },
      body: JSON.stringify(args ?? {}),
    });
    body = await response.text();
  } catch (error) {
    throw failure_text(error);
  }
  if (!response.ok) throw body;
  if (body === '') return null as T;
  try {
    return JSON.parse(body) as T;
  } catch {
    throw `The answer to ${command} was not valid JSON.`;
  }
}

// Each subscription is its own object, so subscribing one function twice
// gives two subscriptions that end separately.
type Subscription = { handler: (payload: unknown) => void };
const subscriptions = new Map<string, Set<Subscription>>();

function deliver(name: string, payload: unknown): void {
  const subscribed = subscriptions.get(name);
  if (!subscribed) return;
  for (const subscription of [...subscribed]) {
    try {
      subscription.handler(payload);
    } catch (error) {
      // One failing listener must not keep the event from the others; the
      // failure still reaches the console as an uncaught one would.
      if (typeof globalThis.reportError === 'function') globalThis.reportError(error);
      else console.error(error);
    }
  }
}

// Puts the page's emit on the host's object; harmless to call again.
export function install_event_bridge(): void {
  const bridge = current_bridge();
  if (bridge && bridge.emit !== deliver) bridge.emit = deliver;
}

export function on_event<E extends EventName>(
  event: E,
  handler: (payload: EventPayloads[E]) => void,
): Promise<() => void> {
  install_event_bridge();
  const subscription: Subscription = { handler: handler as (payload: unknown) => void };
  let subscribed = subscriptions.get(event);
  if (!subscribed) {
    subscribed = new Set();
    subscriptions.set(event, subscribed);
  }
  subscribed.add(subscription);
  return Promise.resolve(() => {
    subscribed.delete(subscription);
  });
}
