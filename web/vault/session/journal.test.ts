import { IDBFactory } from 'fake-indexeddb';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { decryptDocument } from '../documents';
import { parseEnvelope } from '../envelope';
import { APP, dump } from '../journal/journal.fixture';
import { keyPart } from '../journal/layout';
import { documentRules } from './browser';
import { COMPACT_IDLE_MS, VaultSession } from './session';
import { BodyWorkspace, sessionEnv } from './session.fixture';

async function openWindow(factory: IDBFactory, limits = { entries: 200, bytes: 1_000_000 }) {
  const workspace = new BodyWorkspace();
  const session = new VaultSession(sessionEnv(factory, workspace, { journal: { limits, pause: async () => undefined } }));
  const { stored } = await session.connect();
  expect(await session.open(null, stored)).toBe('open');
  return { session, workspace };
}

async function entries(factory: IDBFactory): Promise<number> {
  return [...(await dump(factory)).keys()].filter((key) => keyPart(key)?.kind === 'entry').length;
}

afterEach(() => void vi.useRealTimers());

describe('the vault session on the journal', () => {
  it('stores each commit as an entry, and folds them into the snapshot on lock and when the window closes', async () => {
    const factory = new IDBFactory();
    const first = await openWindow(factory);
    await first.workspace.edit('one');
    const last = await first.workspace.edit('two');
    expect(await entries(factory)).toBe(2);
    await first.session.lock();
    expect(await entries(factory)).toBe(0);

    const second = await openWindow(factory);
    expect(second.workspace.document).toEqual(last);
    await second.workspace.edit('three');
    expect(await entries(factory)).toBe(1);
    // The draft typed last is saved before the journal is folded, so nothing is left behind as an entry.
    second.workspace.draft = 'typed before closing';
    await second.session.windowClosing();
    expect(await entries(factory)).toBe(0);

    const third = await openWindow(factory);
    expect(third.workspace.document?.bodies).toContainEqual(['person:me', 'typed before closing']);
  });

  it('compacts a journal past its limits once commits pause', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    const factory = new IDBFactory();
    const { workspace } = await openWindow(factory, { entries: 2, bytes: 1_000_000 });
    await workspace.edit('one');
    await workspace.edit('two');
    await workspace.edit('three');
    expect(await entries(factory)).toBe(3);
    await vi.advanceTimersByTimeAsync(COMPACT_IDLE_MS - 1);
    expect(await entries(factory)).toBe(3);
    await vi.advanceTimersByTimeAsync(1);
    // The compaction has started on the timer; wait for it through the store itself.
    await vi.waitFor(async () => expect(await entries(factory)).toBe(0));
  });

  it('gives a backup that is one envelope of the whole stored document, opening with the vault key', async () => {
    const factory = new IDBFactory();
    const { session, workspace } = await openWindow(factory);
    const last = await workspace.edit('backed up');
    const text = await session.backupText();
    const opened = await decryptDocument(parseEnvelope(text, APP), session.openKey!.key, APP, documentRules);
    expect(opened.document).toEqual(last);
  });
});
