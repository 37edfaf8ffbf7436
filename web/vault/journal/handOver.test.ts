import { describe, expect, it, vi } from 'vitest';
import { UNREADABLE_VAULT } from './errors';
import { VaultJournal } from './journal';
import { commitBody, connect, freshVault, newVaultKey, options } from './journal.fixture';

const ME = 'person:me';

/** A second window's connection that counts how often it reads the snapshot and entries. */
async function joiningWindow(factory: Parameters<typeof connect>[0]) {
  const storage = await connect(factory);
  const readParts = vi.spyOn(storage, 'readParts');
  return { storage, readParts, stored: await storage.read() };
}

describe('a note window taking over its opener’s open vault', () => {
  it('takes the handed document without reading the vault again while the stored head is the one handed over', async () => {
    const { factory, key, journal } = await freshVault();
    const document = await commitBody(journal, ME, 'typed in the opener');
    const handed = await journal.handOver();
    const joining = await joiningWindow(factory);
    const adopted = await VaultJournal.adopt(joining.storage, key, options, joining.stored, handed);
    expect(adopted.document).toEqual(document);
    expect(joining.readParts).not.toHaveBeenCalled();
    // The adopted journal knows the stored head: its commits land, and both windows read them.
    const next = await commitBody(adopted, ME, 'typed in the note window');
    expect((await journal.catchUp())?.document).toEqual(next);
  });

  it.each([
    ['another window wrote after the hand-over', async (journal: VaultJournal) => void (await commitBody(journal, ME, 'written meanwhile'))],
    ['the opener folded its journal into a new snapshot', async (journal: VaultJournal) => journal.compact()],
  ])('reads and checks the whole vault when %s', async (_, meanwhile) => {
    const { factory, key, journal } = await freshVault();
    await commitBody(journal, ME, 'one');
    const handed = (await journal.handOver())!;
    await meanwhile(journal);
    const joining = await joiningWindow(factory);
    const adopted = await VaultJournal.adopt(joining.storage, key, options, joining.stored, { ...handed, text: '{"stale":true}' });
    expect(joining.readParts).toHaveBeenCalled();
    expect(adopted.document).toEqual(journal.document);
  });

  it('refuses a handed vault whose stored head the key does not open', async () => {
    const { factory, journal } = await freshVault();
    const joining = await joiningWindow(factory);
    await expect(VaultJournal.adopt(joining.storage, await newVaultKey(), options, joining.stored, await journal.handOver())).rejects.toThrow(UNREADABLE_VAULT);
  });

  it('reads the vault in full when the handed text does not parse', async () => {
    const { factory, key, journal } = await freshVault();
    const document = await commitBody(journal, ME, 'one');
    const handed = (await journal.handOver())!;
    const joining = await joiningWindow(factory);
    const adopted = await VaultJournal.adopt(joining.storage, key, options, joining.stored, { ...handed, text: handed.text.slice(0, -1) });
    expect(joining.readParts).toHaveBeenCalled();
    expect(adopted.document).toEqual(document);
  });
});
