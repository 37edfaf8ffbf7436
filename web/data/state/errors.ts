/** A document that cannot be loaded or stored; the message is shown to the user unchanged. */
export class DocumentError extends Error {
  override name = 'DocumentError';
}

export const INVALID_DOCUMENT = 'Invalid Zumo vault';
export const INVALID_RECORD = 'Invalid record';
export const INVALID_BODY = 'Invalid body';
export const INVALID_LEGACY_VAULT = 'Invalid vault';
export const INVALID_ITEM = 'Invalid item';
export const INVALID_FIELD = 'Invalid field';
