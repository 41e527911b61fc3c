import { describe, expect, it } from 'vitest';

import { import_error_text } from '../shared/build/import_builders';
import { error_message } from './error_message';
import { ERROR_CODES } from './generated/records';

describe('error_message', () => {
  it.each([
    ['SERVER_UNREACHABLE', "Can't reach the Tarnwick server."],
    ['SIGNIN_REQUIRED', 'Please sign in again.'],
    ['ACCOUNT_DISABLED', 'Your Tarnwick account has been disabled.'],
    ['ACCOUNT_DENIED', 'Your Tarnwick access request was declined.'],
    ['ACCOUNT_PENDING', 'Your Tarnwick account is waiting for approval.'],
    ['CANCELLED', 'Sign-in cancelled.'],
    ['NOT_FOUND', 'Not found.'],
    // Codes the page does not map, sentences and near-codes pass unchanged.
    ['NO_FREE_PAGE', 'NO_FREE_PAGE'],
    ['not_found', 'not_found'],
    ['League client is not running', 'League client is not running'],
    ['toString', 'toString'],
    ['', ''],
  ])('%j gives %j', (failure, sentence) => {
    expect(error_message(failure)).toBe(sentence);
  });

  it('maps the message of a thrown error like a text', () => {
    expect(error_message(new Error('NOT_FOUND'))).toBe('Not found.');
    expect(error_message(new TypeError('Failed to fetch'))).toBe('Failed to fetch');
  });

  // The codes come from the back end's own list (generated); each must reach
  // the user as a sentence, never as the bare code.
  it.each(ERROR_CODES)('has a sentence for %s', (code) => {
    expect(import_error_text(code)).not.toBe(code);
  });
});
