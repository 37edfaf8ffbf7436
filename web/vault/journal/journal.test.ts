import { describe, expect, it } from 'vitest';
import type { VaultDocument } from '../../data/types';
import { documentRules } from '../session/browser';
import { encryptDocument } from '../documents';
import { serializeEnvelope } from '../envelope';
import { CHANGED_ELSEWHERE, SAVE_FAILED } from '../store';
import { UNREADABLE_VAULT, VAULT_GONE } from './errors';
import { VaultJournal } from './journal';
import { entryKey } from './layout';
import {
  APP, commitBody, connect, dump, freshVault, killSwitch, newVaultKey, options, putRaw, reopen,
} from './journal.fixture';
import { openBytes, openHead } from './seal';

const ME = 'person:me';

function generationOf(keys: Iterable<string>): string {
  const generations = new Set([...keys].filter((k) => k.startsWith('snapshot:')).map((k) => k.split(':')[1]));
  expect(generations.size).toBe(1);
  return [...generations][0]!;
}

describe('journal commits', () => {
  it('store only the change: an entry per commit, replayed on open in order', async () => {
    const { factory, key, journal } = await freshVault();
    const before = await dump(factory);
    let last: VaultDocument | null = null;
    for (const text of ['one', 'two', 'three']) last = await commitBody(journal, ME, text);
    const after = await dump(factory);
    const added = [...after.keys()].filter((k) => !before.has(k));
    const generation = generationOf(after.keys());
    expect(added).toEqual([1, 2, 3].map((seq) => entryKey(generation, seq)));
    // Snapshot chunks are not rewritten by a commit.
    for (const [k, v] of before) if (k.startsWith('snapshot:')) expect(after.get(k)).toEqual(v);
    expect((await reopen(factory, key)).document).toEqual(last);
  });

  const commitSteps = ['read-head', 'put-head', 'put-entry'];

  it.each(commitSteps)('killed at "%s" leave the vault at the last committed state', async (step) => {
    const kill = killSwitch();
    const { factory, key, journal } = await freshVault(kill.trap);
    const committed = await commitBody(journal, ME, 'kept');
    kill.killAt(commitSteps.indexOf(step));
    await expect(commitBody(journal, ME, 'lost')).rejects.toThrow(SAVE_FAILED);
    expect(kill.steps).toEqual(commitSteps.slice(0, commitSteps.indexOf(step) + 1));
    expect((await reopen(factory, key)).document).toEqual(committed);
    // The window still knows the stored head, so its next commit goes through.
    kill.killAt(null);
    const next = await commitBody(journal, ME, 'again');
    expect((await reopen(factory, key)).document).toEqual(next);
  });

  it('names every step of a commit in the kill table', async () => {
    const kill = killSwitch();
    const { journal } = await freshVault(kill.trap);
    kill.killAt(null);
    await commitBody(journal, ME, 'x');
    expect(kill.steps).toEqual(commitSteps);
  });
});

describe('two windows committing at once', () => {
  it('let exactly one win; the other is refused, catches up by replay and then commits on top', async () => {
    const { factory, key, journal: a } = await freshVault();
    const b = await reopen(factory, key);
    const [first, second] = await Promise.allSettled([commitBody(a, ME, 'from a'), commitBody(b, 'folder:notes-inbox', 'from b')]);
    const outcomes = [first.status, second.status].sort();
    expect(outcomes).toEqual(['fulfilled', 'rejected']);
    const [winner, loser] = first.status === 'fulfilled' ? [a, b] : [b, a];
    const refused = (first.status === 'rejected' ? first : second) as PromiseRejectedResult;
    expect(refused.reason).toEqual(new Error(CHANGED_ELSEWHERE));
    expect((await reopen(factory, key)).document).toEqual(winner.document);

    const caughtUp = await loser.catchUp();
    expect(caughtUp?.document).toEqual(winner.document);
    expect(await loser.catchUp()).toBeNull();
    const both = await commitBody(loser, 'folder:wiki-topics', 'after catching up');
    const stored = (await reopen(factory, key)).document;
    expect(stored).toEqual(both);
    expect(new Map(stored.bodies).size).toBe(2);
  });

  it('never lose a commit that was reported stored while the other window compacts', async () => {
    const seen = new Set<string>();
    // Round r lands b's commit at the compaction's r-th task yield.
    let total = 0;
    const probe = await freshVault();
    await commitBody(probe.journal, ME, 'x');
    await (await VaultJournal.open(await connect(probe.factory), probe.key, { ...options, pause: async () => void total++ })).compact();
    expect(total).toBeGreaterThan(3);
    // Yields also come with elapsed time, so their count varies: the last round never lands b early.
    for (const round of [...Array(total).keys(), Infinity]) {
      const { factory, key, journal: first } = await freshVault();
      for (let i = 0; i < 3; i++) await commitBody(first, ME, `a${i}`);
      const b = await reopen(factory, key);
      let landed: Promise<VaultDocument | null> | null = null;
      const commitB = () => commitBody(b, 'folder:wiki-topics', `b in round ${round}`).catch(() => null);
      let yields = 0;
      // The compaction's task yields let b's commit land at a different point each round.
      const pause = async () => {
        if (yields++ === round) await (landed = commitB());
      };
      const a = await VaultJournal.open(await connect(factory), key, { ...options, pause });
      await a.compact();
      landed ??= commitB();
      const stored = await landed;
      const reopened = (await reopen(factory, key)).document;
      if (stored) {
        expect(reopened).toEqual(stored);
        seen.add('b stored');
      } else {
        expect(reopened).toEqual(a.document);
        const again = (await b.catchUp(), await commitBody(b, 'folder:wiki-topics', 'retried'));
        expect((await reopen(factory, key)).document).toEqual(again);
        seen.add('b refused, then stored after catching up');
      }
    }
    expect([...seen].sort()).toEqual(['b refused, then stored after catching up', 'b stored']);
  });
});
