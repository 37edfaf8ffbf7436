import { describe, expect, it } from 'vitest';
import { checkDocument } from '../state/check';
import { contact, INTERACTION, interactionProperty, smallDocument } from '../state/fixtures';
import type { Rec } from '../types';
import { checkNext, Committed, nextDocument, type CommitBatch } from './commit';
import { dataRules } from './defaults';

function verdict(run: () => void): string {
  try {
    run();
    return 'ok';
  } catch (error) {
    return (error as Error).message;
  }
}

const put = (...recs: Rec[]): CommitBatch => ({ puts: recs, deletes: [], bodyPuts: [], bodyDeletes: [], activity: [], meta: { rev: 1, writes: 1 } });

describe('the commit check with the real document rules', () => {
  const base = Committed.of(smallDocument());
  const inbox = base.document.recs.find((rec) => rec.id === 'folder:notes-inbox')!;

  const sound = () => put(contact('note:1', { title: 'Ana Kovač' }));

  it.each<[string, () => CommitBatch]>([
    ['a sound contact edit', sound],
    ['a record without a slug', () => put({ ...contact('note:2'), slug: 5 } as unknown as Rec)],
    ['a bad folder order', () => put({ ...inbox, kestoOrder: ['x'] } as Rec)],
    ['an interaction that does not parse', () =>
      put(contact('note:1', { body: { folder: 'folder:notes-inbox', properties: [interactionProperty({ ...INTERACTION, channel: 'Fax' })] } }))],
    ['contact details that are not JSON', () =>
      put(contact('note:1', { body: { folder: 'folder:notes-inbox', properties: [{ id: 'kesto-product-details', name: 'Record details', type: 'text', value: '{' }] } }))],
    ['a field rule', () => put(contact('note:1', { title: '' }))],
    ['an unknown type', () => put({ ...contact('note:3'), type: 'gadget' } as unknown as Rec)],
    ['a body for a missing record', () => ({ ...put(), bodyPuts: [['note:nobody', 'x']] })],
    ['a deleted record keeping its body', () => ({ ...put(), deletes: ['note:1'] })],
  ])('gives the full check\'s verdict for %s', (_, batch) => {
    const next = nextDocument(base, batch(), dataRules);
    const full = verdict(() => checkDocument(next.committed.document));
    expect(verdict(() => checkNext(next, dataRules))).toBe(full);
    // Every row but the first is a fault the check must refuse.
    expect(full === 'ok').toBe(batch === sound);
  });
});
