import { describe, expect, it } from 'vitest';
import { IDBFactory } from 'fake-indexeddb';
import { documentRules } from '../session/browser';
import { decryptDocument, encryptDocument } from '../documents';
import { parseEnvelope, serializeEnvelope, type VaultKey } from '../envelope';
import { UNREADABLE_VAULT, VAULT_GONE } from './errors';
import { VaultJournal } from './journal';
import { chunkKey, entryKey, keyPart } from './layout';
import { APP, commitBody, connect, dump, freshVault, newVaultKey, options, putRaw, reopen } from './journal.fixture';
import { openBytes, openHead, type Place } from './seal';

const ME = 'person:me';
const TYPED = 'Zebra Ωmega typed 4711';

/** A vault with a snapshot of several chunks and three journal entries. */
async function vaultWithEntries() {
  const vault = await freshVault();
  for (const text of ['first', 'second', 'third']) await commitBody(vault.journal, ME, text);
  const stored = await dump(vault.factory);
  const generation = keyPart([...stored.keys()].find((k) => keyPart(k))!)!.generation;
  return { ...vault, stored, generation };
}

const flip = (value: unknown) => {
  const bytes = new Uint8Array(value as Uint8Array);
  bytes[bytes.length - 1]! ^= 1;
  return bytes;
};

describe('a damaged journal is refused on open and nothing is written', () => {
  type Vault = Awaited<ReturnType<typeof vaultWithEntries>>;
  it.each<[string, (v: Vault) => Promise<Record<string, unknown>>]>([
    ['a tampered entry', async ({ stored, generation }) => ({ [entryKey(generation, 2)]: flip(stored.get(entryKey(generation, 2))) })],
    ['two entries swapped', async ({ stored, generation }) => ({
      [entryKey(generation, 1)]: stored.get(entryKey(generation, 2)),
      [entryKey(generation, 2)]: stored.get(entryKey(generation, 1)),
    })],
    ['an entry duplicated over the next', async ({ stored, generation }) => ({ [entryKey(generation, 2)]: stored.get(entryKey(generation, 1)) })],
    ['an entry deleted from the middle', async ({ generation }) => ({ [entryKey(generation, 2)]: undefined })],
    ['the last entry deleted', async ({ generation }) => ({ [entryKey(generation, 3)]: undefined })],
    ['an entry that is not bytes', async ({ generation }) => ({ [entryKey(generation, 1)]: 'text' })],
    ['a tampered snapshot chunk', async ({ stored, generation }) => ({ [chunkKey(generation, 1)]: flip(stored.get(chunkKey(generation, 1))) })],
    ['a snapshot chunk deleted', async ({ generation }) => ({ [chunkKey(generation, 0)]: undefined })],
    ['an entry of another vault in its place', async ({ generation }) => {
      const other = await freshVault();
      await commitBody(other.journal, ME, 'foreign');
      const foreign = [...(await dump(other.factory)).entries()].find(([k]) => keyPart(k)?.kind === 'entry')![1];
      return { [entryKey(generation, 1)]: foreign };
    }],
    ['a tampered head', async ({ stored }) => {
      const head = JSON.parse(stored.get('head') as string) as Record<string, string>;
      const ciphertext = head.ciphertext!;
      return { head: JSON.stringify({ ...head, ciphertext: (ciphertext[0] === 'A' ? 'B' : 'A') + ciphertext.slice(1) }) };
    }],
  ])('%s', async (_, damage) => {
    const vault = await vaultWithEntries();
    await putRaw(vault.factory, await damage(vault));
    const before = await dump(vault.factory);
    await expect(reopen(vault.factory, vault.key)).rejects.toThrow(UNREADABLE_VAULT);
    expect(await dump(vault.factory)).toEqual(before);
  });

  it('a wrong key opens no head, chunk or entry', async () => {
    const { factory, stored, generation } = await vaultWithEntries();
    const wrong: VaultKey = { ...(await newVaultKey()), salt: JSON.parse(stored.get('head') as string).salt };
    await expect(reopen(factory, wrong)).rejects.toThrow(UNREADABLE_VAULT);
    await expect(openHead(stored.get('head') as string, wrong, APP)).rejects.toThrow(UNREADABLE_VAULT);
    const parts = [...stored.entries()].map(([k, value]) => [keyPart(k), value] as const).filter(([p]) => p);
    expect(parts.length).toBeGreaterThan(5);
    for (const [part, value] of parts) {
      const place: Place = part!.kind === 'chunk'
        ? { part: 'chunk', generation, index: part!.n }
        : { part: 'entry', generation, seq: part!.n };
      await expect(openBytes(value, wrong, APP, place)).rejects.toThrow(UNREADABLE_VAULT);
    }
  });

  it('a vault deleted while a window is open makes its next catch-up fail', async () => {
    const { factory, journal } = await vaultWithEntries();
    await putRaw(factory, { head: undefined });
    await expect(journal.catchUp()).rejects.toThrow(VAULT_GONE);
  });
});

/** Every stored key and value as bytes and text, to search for what was typed. */
function storedBytes(stored: Map<string, unknown>): Uint8Array[] {
  const utf8 = new TextEncoder();
  const out: Uint8Array[] = [];
  for (const [key, value] of stored) {
    out.push(utf8.encode(key));
    if (typeof value === 'string') out.push(utf8.encode(value), new Uint8Array(new Uint16Array([...value].map((c) => c.charCodeAt(0))).buffer));
    else if (value instanceof Uint8Array || value instanceof ArrayBuffer) out.push(new Uint8Array(value as ArrayBuffer));
    else out.push(utf8.encode(JSON.stringify(value, (_, v: unknown) => (typeof v === 'object' && v && 'algorithm' in v ? 'key' : v))));
  }
  return out;
}

function contains(haystack: Uint8Array, needle: Uint8Array): boolean {
  outer: for (let i = 0; i + needle.length <= haystack.length; i++) {
    for (let j = 0; j < needle.length; j++) if (haystack[i + j] !== needle[j]) continue outer;
    return true;
  }
  return false;
}

describe('what is stored', () => {
  it('never holds typed text, in any key or value, whether in an entry, a snapshot or a converted envelope', async () => {
    const { factory, journal } = await freshVault();
    await commitBody(journal, ME, `${TYPED} in a body`);
    const needles = [TYPED, 'Zebra', btoa('Zebra')].map((text) => new TextEncoder().encode(text));
    const scan = async () => {
      const bytes = storedBytes(await dump(factory));
      for (const needle of needles) expect(bytes.some((b) => contains(b, needle))).toBe(false);
      return bytes;
    };
    const entries = await scan();
    // The scan must be able to see the text at all: plain bytes of it are found.
    expect(contains(new TextEncoder().encode(`x${TYPED}x`), needles[0]!)).toBe(true);
    expect(entries.length).toBeGreaterThan(3);
    await journal.compact();
    await scan();
  });
});

describe('the previous layout (only "current")', () => {
  async function previousLayout(document: unknown) {
    const factory = new IDBFactory();
    const key = await newVaultKey();
    const envelope = serializeEnvelope(await encryptDocument(document as never, key, APP, {
      ...documentRules,
      checkDocument: () => undefined,
    }));
    await connect(factory);
    await putRaw(factory, { current: envelope });
    return { factory, key, envelope };
  }

  it('opens as before without writing, and is converted by the first commit in one transaction', async () => {
    const document = documentRules.newDocument();
    const { factory, key, envelope } = await previousLayout(document);
    const journal = await reopen(factory, key);
    expect(journal.document).toEqual(documentRules.loadDocument(document, APP));
    expect([...(await dump(factory)).keys()]).toEqual(['current']);
    const committed = await commitBody(journal, ME, 'converted');
    const stored = await dump(factory);
    expect(stored.has('current')).toBe(false);
    expect(stored.has('before-zumo-extraction')).toBe(false);
    expect(stored.get('head')).not.toBe(envelope);
    expect((await reopen(factory, key)).document).toEqual(committed);
  });

  it('keeps a version-1 envelope once as the legacy copy when converting it', async () => {
    const v1 = { version: 1, items: [{ id: 'a1', done: false, title: 'Old item', updated: '2025-01-01T10:00:00Z' }] };
    const { factory, key, envelope } = await previousLayout(v1);
    const journal = await reopen(factory, key);
    expect(journal.document.recs.some((rec) => rec.title === 'Old item')).toBe(true);
    await commitBody(journal, ME, 'first');
    await commitBody(journal, ME, 'second');
    expect((await dump(factory)).get('before-zumo-extraction')).toBe(envelope);
  });

  it.each(['read', 'put-chunk', 'put-head', 'delete-current', 'access'])(
    'a conversion killed at "%s" leaves the previous layout readable',
    async (step) => {
      const document = documentRules.newDocument();
      const { factory, key, envelope } = await previousLayout(document);
      let armed = true;
      const storage = await connect(factory, (name, abort) => {
        if (armed && name === step) abort();
      });
      const journal = await VaultJournal.open(storage, key, options);
      await expect(commitBody(journal, ME, 'lost')).rejects.toThrow();
      expect([...(await dump(factory)).entries()]).toEqual([['current', envelope]]);
      armed = false;
      const committed = await commitBody(journal, ME, 'second try');
      expect((await reopen(factory, key)).document).toEqual(committed);
    },
  );

  it('a backup of a journal vault is one envelope of the whole document that opens with the vault key', async () => {
    const { journal } = await freshVault();
    const committed = await commitBody(journal, ME, 'backed up');
    const text = await journal.backup();
    const opened = await decryptDocument(parseEnvelope(text, APP), journal.key.key, APP, documentRules);
    expect(opened.document).toEqual(committed);
  });
});
