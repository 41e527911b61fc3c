// The back end fails with a code or with a sentence meant for the user; codes
// become the page's own sentences, everything else is shown unchanged.
import type { ErrorCode } from './generated/records';

// NO_FREE_PAGE has its sentence beside the rune-page import (import_builders).
type SentenceCode = Exclude<ErrorCode, 'NO_FREE_PAGE'>;

// One sentence per code the back end lists: a code without a sentence, or a
// sentence for a code it does not send, fails the type check.
const SENTENCES: Readonly<Record<SentenceCode, string>> = {
  SERVER_UNREACHABLE: "Can't reach the Tarnwick server.",
  SIGNIN_REQUIRED: 'Please sign in again.',
  ACCOUNT_DISABLED: 'Your Tarnwick account has been disabled.',
  ACCOUNT_DENIED: 'Your Tarnwick access request was declined.',
  ACCOUNT_PENDING: 'Your Tarnwick account is waiting for approval.',
  CANCELLED: 'Sign-in cancelled.',
  NOT_FOUND: 'Not found.',
};

export const NOT_FOUND_SENTENCE = SENTENCES.NOT_FOUND;
export const CANCELLED_SENTENCE = SENTENCES.CANCELLED;

export function error_message(failure: unknown): string {
  const text =
    typeof failure === 'string'
      ? failure
      : failure instanceof Error
        ? failure.message
        : String(failure);
  return Object.hasOwn(SENTENCES, text) ? SENTENCES[text as SentenceCode] : text;
}
