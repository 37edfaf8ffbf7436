// Small documents for the tests of this folder.

import type { ItemRec, Rec, VaultDocument } from '../types';
import { newDocument } from './seed';

export const UUID = '0b6f3c0e-1d2a-4c3b-8a4d-5e6f7a8b9c0d';

export function contact(id = 'note:1', extra: Partial<ItemRec> = {}): ItemRec {
  return {
    id, type: 'item', slug: id.slice(5), title: 'Ana Novak', aliases: [], archived: null,
    created: '2026-02-01T09:00:00', createdBy: 'tovik@mac', updated: '2026-02-01T09:00:00', updatedBy: 'tovik@mac',
    body: { folder: 'folder:notes-inbox' },
    ...extra,
  };
}

export function interactionProperty(entry: Record<string, unknown>, id = `contact-interaction-${UUID}`) {
  return { id, name: `Interaction ${UUID}`, type: 'text' as const, value: JSON.stringify(entry) };
}

export const INTERACTION = { id: UUID, date: '2026-02-03', channel: 'Call', note: 'Talked about the trip' };

/** The seeded document with one contact and its text. */
export function smallDocument(): VaultDocument {
  const base = newDocument();
  return { ...base, recs: [...base.recs, contact()], bodies: [['note:1', 'Met at the market.']] };
}

/** The document with its records edited. */
export function withRecs(edit: (recs: Rec[]) => unknown[]): VaultDocument {
  const document = smallDocument();
  return { ...document, recs: edit(document.recs) as Rec[] };
}

/** The message a call fails with, or "no failure". */
export function failure(call: () => unknown): string {
  try {
    call();
  } catch (error) {
    return error instanceof Error ? `${error.name}: ${error.message}` : String(error);
  }
  return 'no failure';
}
