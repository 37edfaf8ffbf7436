// The one expanded todo row and its draft. It lives outside the row so that a
// change that moves the todo to another group (a new day) keeps it open and
// keeps what was typed.

import { signal } from '@preact/signals';

export interface OpenRow {
  id: string;
  text: string;
  notes: string;
}

export const openRow = signal<OpenRow | undefined>(undefined);

export function editDraft(change: Partial<Omit<OpenRow, 'id'>>): void {
  const current = openRow.peek();
  if (current) openRow.value = { ...current, ...change };
}
