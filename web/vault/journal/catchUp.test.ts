import { describe, expect, it } from 'vitest';
import { emptyNotebook } from '../../data/notebook/check';
import { applyDelta, type CommitDelta } from '../../data/pipeline/delta';
import type { ActivityEntry, Rec, VaultDocument } from '../../data/types';
import { UNREADABLE_VAULT } from './errors';
import type { VaultJournal } from './journal';
import { freshVault, reopen } from './journal.fixture';

const ME = 'person:me';
const TOPICS = 'folder:wiki-topics';

/** One commit as a window's write pipeline stores it: the changes, on the next revision. */
async function commit(journal: VaultJournal, changes: Partial<CommitDelta>): Promise<void> {
  const before = journal.document;
  const meta = { ...before.meta, rev: before.meta.rev + 1, writes: before.meta.writes + 1 };
  const delta: CommitDelta = { puts: [], deletes: [], bodyPuts: [], bodyDeletes: [], activity: null, meta, ...changes };
  await journal.commit({ delta, document: applyDelta(before, delta) });
}

function rec(document: VaultDocument, id: string): Rec {
  return document.recs.find((entry) => entry.id === id)!;
}

const extraFolder = (document: VaultDocument) => ({ ...rec(document, TOPICS), id: 'folder:wiki-extra', slug: 'wiki-extra', title: 'Extra' }) as Rec;

type Step = (journal: VaultJournal) => Promise<void>;

const steps: Record<string, Step> = {
  'a record created': (j) => commit(j, { puts: [extraFolder(j.document)] }),
  'a record updated': (j) => commit(j, { puts: [{ ...rec(j.document, TOPICS), title: 'Subjects' } as Rec] }),
  'a record deleted with its body': async (j) => {
    await commit(j, { puts: [extraFolder(j.document)], bodyPuts: [['folder:wiki-extra', 'soon gone']] });
    await commit(j, { deletes: ['folder:wiki-extra'], bodyDeletes: ['folder:wiki-extra'] });
  },
  'a record deleted and made again (it goes last)': async (j) => {
    const topics = rec(j.document, TOPICS);
    await commit(j, { deletes: [TOPICS] });
    await commit(j, { puts: [{ ...topics, title: 'Again' } as Rec] });
  },
  'a body changed twice': async (j) => {
    await commit(j, { bodyPuts: [[ME, 'first']] });
    await commit(j, { bodyPuts: [[ME, 'second']] });
  },
  'the notebook changed': (j) => commit(j, { notebook: { ...emptyNotebook() } as unknown as Record<string, unknown> }),
  'a preference changed': (j) => commit(j, { prefs: { ...j.document.prefs, theme: 'dark' } }),
  'an activity entry appended': (j) =>
    commit(j, { activity: { from: 0, to: j.document.activity.length, append: [{ verb: 'edited', subject: ME, text: 'Edited', tx: 'tx-1', at: '2026-01-01T10:00:00', actor: 'me' } as ActivityEntry] } }),
};

describe('catching up with another window', () => {
  it.each(Object.entries(steps))('reads only the new entries and matches a full load: %s', async (_name, step) => {
    const { factory, key, journal: writer } = await freshVault();
    const reader = await reopen(factory, key);
    const base = reader.document;
    await step(writer);

    const caughtUp = await reader.catchUp();
    expect(caughtUp?.replayed).not.toBeNull();
    expect(caughtUp?.replayed?.base).toBe(base);
    expect(caughtUp?.document).toEqual((await reopen(factory, key)).document);
    expect(await reader.catchUp()).toBeNull();
  });

  it('reads the whole vault when the other window compacted in between', async () => {
    const { factory, key, journal: writer } = await freshVault();
    const reader = await reopen(factory, key);
    await commit(writer, { bodyPuts: [[ME, 'before folding']] });
    await writer.compact();
    await commit(writer, { bodyPuts: [[ME, 'after folding']] });

    const caughtUp = await reader.catchUp();
    expect(caughtUp?.replayed).toBeNull();
    expect(caughtUp?.document).toEqual((await reopen(factory, key)).document);
  });

  it.each<[string, (document: VaultDocument) => Partial<CommitDelta>]>([
    ['a record that breaks its rules', (d) => ({ puts: [{ ...rec(d, TOPICS), slug: 7 } as unknown as Rec] })],
    ['a body of no record', () => ({ bodyPuts: [['folder:nowhere', 'orphan']] })],
    ['a record deleted leaving its body', () => ({ deletes: [ME] })],
  ])('falls back to the full, checked read when a delta does not verify: %s', async (_name, changes) => {
    const { factory, key, journal: writer } = await freshVault();
    await commit(writer, { bodyPuts: [[ME, 'kept']] });
    const reader = await reopen(factory, key);
    await commit(writer, changes(writer.document));

    await expect(reader.catchUp()).rejects.toThrow(UNREADABLE_VAULT);
    // The window keeps the document it had.
    expect(new Map(reader.document.bodies).get(ME)).toBe('kept');
  });
});
