// Previous texts of notes, kept so that a replaced text can be restored.

import { isObject, own } from '../objects';
import { isResourceId, isText, utf8Length } from './common';

const MAX_REVISIONS = 400;
const MAX_HISTORY_BYTES = 4_194_304;

const INVALID_REVISION = 'Invalid revision';
const HISTORY_TOO_LARGE = 'History exceeds its allowance';

export interface Revision {
  id: string;
  note: string;
  title: string;
  body: string;
  at: string;
  [key: string]: unknown;
}

function checkRevision(value: unknown): string | null {
  if (
    !isObject(value) ||
    !isResourceId(own(value, 'id')) ||
    typeof own(value, 'note') !== 'string' ||
    !isText(own(value, 'title'), 1000) ||
    !isText(own(value, 'body'), 500_000) ||
    !isText(own(value, 'at'), 40)
  ) {
    return INVALID_REVISION;
  }
  return null;
}

/** Each revision, then the allowance of 400 revisions and 4 MiB of UTF-8 text in all. */
export function checkHistory(list: readonly unknown[]): string | null {
  if (list.length > MAX_REVISIONS) return HISTORY_TOO_LARGE;
  let bytes = 0;
  for (const entry of list) {
    const problem = checkRevision(entry);
    if (problem) return problem;
    bytes += utf8Length((entry as Revision).body);
    if (bytes > MAX_HISTORY_BYTES) return HISTORY_TOO_LARGE;
  }
  return null;
}
