import { describe, expect, it } from 'vitest';
import type { VaultDocument } from '../../data/types';
import { SAVE_FAILED } from '../store';
import { VaultJournal } from './journal';
import { keyPart } from './layout';
import { commitBody, connect, dump, freshVault, killSwitch, newVaultKey, options, reopen } from './journal.fixture';

const ME = 'person:me';

/** The generations the stored keys belong to, and how many entries there are. */
async function layout(factory: Parameters<typeof dump>[0]) {
  const keys = [...(await dump(factory)).keys()];
  const parts = keys.map(keyPart).filter((p) => p !== null);
  return {
    generations: new Set(parts.map((p) => p.generation)),
    entries: parts.filter((p) => p.kind === 'entry').length,
  };
}

describe('compaction', () => {
  it('folds the journal into a new snapshot that opens at the same document, and removes the old generation', async () => {
    const { factory, key, journal } = await freshVault();
    let last: VaultDocument | null = null;
    for (let i = 0; i < 5; i++) last = await commitBody(journal, ME, `text ${i}`);
    const [before] = (await layout(factory)).generations;
    await journal.compact();
    const after = await layout(factory);
    expect(after.entries).toBe(0);
    expect(after.generations.size).toBe(1);
    expect(after.generations.has(before!)).toBe(false);
    expect((await reopen(factory, key)).document).toEqual(last);
    // Commits go on after the compaction, on the new generation.
    const next = await commitBody(journal, ME, 'after');
    expect((await reopen(factory, key)).document).toEqual(next);
  });

  it('keeps the commits this window made while the snapshot was being written', async () => {
    const { factory, key, journal } = await freshVault();
    await commitBody(journal, ME, 'before');
    let during: Promise<VaultDocument> | null = null;
    const window = await VaultJournal.open(await connect(factory), key, {
      ...options,
      pause: async () => void (during ??= commitBody(window, 'folder:wiki-topics', 'typed during compaction')),
    });
    await window.compact();
    const committed = await during!;
    expect(committed).toEqual(window.document);
    expect((await reopen(factory, key)).document).toEqual(committed);
    const after = await layout(factory);
    expect(after.generations.size).toBe(1);
    expect(after.entries).toBe(1);
  });

  it('asks for compaction past its entry or byte limit', async () => {
    const { journal } = await freshVault();
    const limited = await VaultJournal.open(
      (journal as unknown as { storage: Awaited<ReturnType<typeof connect>> }).storage,
      journal.key,
      { ...options, limits: { entries: 3, bytes: 1_000_000 } },
    );
    const seen: boolean[] = [];
    for (let i = 0; i < 4; i++) {
      seen.push(limited.wantsCompaction);
      await commitBody(limited, ME, `t${i}`);
    }
    expect(seen).toEqual([false, false, false, true]);
    await limited.compact();
    expect(limited.wantsCompaction).toBe(false);
  });

  it('opened at every point of a killed compaction, the vault is at the last committed state', async () => {
    const kill = killSwitch();
    const probe = await freshVault(kill.trap);
    for (let i = 0; i < 3; i++) await commitBody(probe.journal, ME, `t${i}`);
    kill.killAt(null);
    await probe.journal.compact();
    const steps = [...kill.steps];
    // Chunks one per transaction, then the swap, then dropping the old generation.
    expect(steps.filter((s) => s === 'put-chunk').length).toBeGreaterThan(3);
    expect(steps.slice(-4)).toEqual(['read', 'put-head', 'access', 'drop']);

    for (let at = 0; at < steps.length; at++) {
      const kill = killSwitch();
      const { factory, key, journal } = await freshVault(kill.trap);
      let committed: VaultDocument | null = null;
      for (let i = 0; i < 3; i++) committed = await commitBody(journal, ME, `t${i}`);
      kill.killAt(at);
      await journal.compact();
      const opened = await reopen(factory, key);
      expect(opened.document, `killed at step ${at} (${steps[at]})`).toEqual(committed);
      // The open swept whatever the killed compaction left.
      expect((await layout(factory)).generations.size, `step ${at}`).toBe(1);
      const next = await commitBody(opened, ME, 'after');
      expect((await reopen(factory, key)).document).toEqual(next);
    }
  });

  it('re-encrypts everything under a new key when protection changes, and sets the device access with it', async () => {
    const { factory, key, journal } = await freshVault();
    const last = await commitBody(journal, ME, 'kept');
    const next = await newVaultKey();
    await journal.rekey(next, null);
    expect((await reopen(factory, next)).document).toEqual(last);
    await expect(reopen(factory, key)).rejects.toThrow();
    expect((await dump(factory)).has('device-access')).toBe(false);
    const after = await commitBody(journal, ME, 'under the new key');
    expect((await reopen(factory, next)).document).toEqual(after);
  });

  it('a failed rekey keeps the old key and the vault as it was', async () => {
    const kill = killSwitch();
    const { factory, key, journal } = await freshVault(kill.trap);
    const last = await commitBody(journal, ME, 'kept');
    kill.killAt(0);
    await expect(journal.rekey(await newVaultKey(), null)).rejects.toThrow(SAVE_FAILED);
    kill.killAt(null);
    expect((await reopen(factory, key)).document).toEqual(last);
    const after = await commitBody(journal, ME, 'still the old key');
    expect((await reopen(factory, key)).document).toEqual(after);
  });
});
