// Likely duplicates among the listed contacts: exact e-mail, phone digits or
// name. Suggestions only; nothing merges on its own.

import { readDetails } from '../../data/contact/details';
import { isNote, noteTitle } from '../../data/ops/contacts';
import type { ItemRec, Rec } from '../../data/types';

const MAX_CONTACTS = 1000;
const MAX_PAIRS = 100;
const MIN_PHONE_DIGITS = 7;

export type DuplicateReason = 'Same email' | 'Same phone' | 'Same name';

export interface DuplicatePair {
  left: ItemRec;
  right: ItemRec;
  reason: DuplicateReason;
}

interface Keys {
  rec: ItemRec;
  email: string;
  digits: string;
  name: string;
}

function keysOf(rec: ItemRec): Keys {
  const read = readDetails(rec);
  const email = read.ok ? read.details.email.trim().toLowerCase() : '';
  const digits = read.ok ? read.details.phone.replace(/\D/g, '') : '';
  return { rec, email, digits, name: noteTitle(rec).trim().toLowerCase() };
}

function reasonOf(earlier: Keys, later: Keys): DuplicateReason | null {
  if (earlier.email !== '' && earlier.email === later.email) return 'Same email';
  if (earlier.digits.length >= MIN_PHONE_DIGITS && earlier.digits === later.digits) return 'Same phone';
  if (earlier.name === later.name) return 'Same name';
  return null;
}

/** Up to 100 pairs among the first 1000 active listed contacts, in list order. */
export function findDuplicates(contacts: readonly Rec[]): DuplicatePair[] {
  const keys: Keys[] = [];
  for (const rec of contacts) {
    if (keys.length >= MAX_CONTACTS) break;
    if (isNote(rec) && !rec.archived) keys.push(keysOf(rec));
  }
  const pairs: DuplicatePair[] = [];
  for (let i = 0; i < keys.length; i++) {
    for (let j = i + 1; j < keys.length; j++) {
      const reason = reasonOf(keys[i]!, keys[j]!);
      if (!reason) continue;
      pairs.push({ left: keys[i]!.rec, right: keys[j]!.rec, reason });
      if (pairs.length >= MAX_PAIRS) return pairs;
    }
  }
  return pairs;
}
