// The vault stored as a snapshot and a journal of commits (see layout.ts).
//
// A commit appends one small entry and a new head in one transaction, so its
// cost follows the change, not the workspace. Compaction folds the journal
// into a new snapshot in two phases: the chunks are written first under a new
// generation that nothing names, one chunk per task; then one short
// compare-and-swap names them. A kill at any point leaves either the old head
// or the new one, each complete; what nothing names is swept on the next open.

import { applyDeltas, type CommitDelta } from '../../data/pipeline/delta';
import type { CaughtUp, VaultCommit } from '../../data/pipeline/port';
import type { VaultDocument } from '../../data/types';
import { decryptDocument, encryptDocument, type DocumentRules } from '../documents';
import { parseEnvelope, serializeEnvelope, type VaultKey } from '../envelope';
import { CHANGED_ELSEWHERE, type Access } from '../store';
import { UNREADABLE_VAULT, VAULT_GONE } from './errors';
import { chunkKey, COMPACT_BYTES, COMPACT_ENTRIES, entryKey, newGeneration } from './layout';
import { openBytes, openHead, parseHead, sealBytes, sealHead, type Head } from './seal';
import { jsonBytes, openSnapshot, sealSnapshot } from './snapshot';
import { yieldTask, type YieldTask } from '../../core/tasks/slices';
import type { Entry, JournalStorage, Part, Stored } from './storage';

export interface JournalOptions {
  app: string;
  rules: DocumentRules;
  pause?: YieldTask;
  /** When the journal asks to be compacted. */
  limits?: { entries: number; bytes: number };
  /** Plaintext bytes per snapshot chunk (tests make it small to get many chunks). */
  chunkBytes?: number;
}

/** An open vault as one window hands it to another: the stored head it matches, and the committed document. */
export interface HandedVault {
  head: string;
  /** The document's JSON text: a string crosses to the other window far faster than the object graph. */
  text: string;
}

/** What this window last saw stored: its compare-and-swap expects exactly this. */
type Known =
  | { layout: 'journal'; text: string; head: Head }
  | { layout: 'envelope'; text: string; legacy: boolean };

const utf8Strict = new TextDecoder('utf-8', { fatal: true });
// Entries above this size (an attached file, a photo) are sealed and stored in tasks of their own.
const LARGE_ENTRY_BYTES = 1 << 20;

/** The salt the stored vault's key was derived with; null when nothing is stored. */
export function storedSalt(stored: Stored, app: string): string | null {
  if (stored.head !== null) return parseHead(stored.head, app).salt;
  if (stored.current !== null) return parseEnvelope(stored.current, app).salt;
  return null;
}

export class VaultJournal {
  // Commits and the naming step of a compaction run one after another, so
  // that a window never races its own head.
  private lane: Promise<unknown> = Promise.resolve();
  private compacting: Promise<void> | null = null;

  private constructor(
    private readonly storage: JournalStorage,
    private vaultKey: VaultKey,
    private known: Known,
    private current: VaultDocument,
    private readonly options: JournalOptions,
  ) {}

  /** Opens what is stored (either layout) with the key; fails with the unreadable-vault message on any fault. */
  static async open(storage: JournalStorage, key: VaultKey, options: JournalOptions, stored?: Stored): Promise<VaultJournal> {
    stored ??= await storage.read();
    if (stored.head !== null) {
      const head = await openHead(stored.head, key, options.app);
      const document = await readDocument(storage, key, head, options);
      // Leftovers of an interrupted compaction; failing to sweep them loses nothing.
      await storage.sweep(head.generation, head.seq, head.chunks).catch(() => undefined);
      return new VaultJournal(storage, key, { layout: 'journal', text: stored.head, head }, document, options);
    }
    if (stored.current === null) throw new Error(VAULT_GONE);
    const opened = await decryptDocument(parseEnvelope(stored.current, options.app), key.key, options.app, options.rules);
    return new VaultJournal(storage, key, { layout: 'envelope', text: stored.current, legacy: opened.legacy }, opened.document, options);
  }

  /**
   * Takes over another window's open vault: `handed` is the head that window last
   * saw stored and its committed document's JSON text. While the stored head is
   * still exactly that text and opens with the key, the document is the one that
   * window read, checked and committed, so the chunks are not read, decrypted and
   * checked again; otherwise (a write came between, the previous layout, a text
   * that does not parse) the vault is read and checked in full, as any open does.
   */
  static async adopt(storage: JournalStorage, key: VaultKey, options: JournalOptions, stored: Stored, handed: HandedVault | null): Promise<VaultJournal> {
    if (handed && stored.head !== null && stored.head === handed.head) {
      const head = await openHead(stored.head, key, options.app);
      const document = parsedDocument(handed.text);
      if (document) return new VaultJournal(storage, key, { layout: 'journal', text: stored.head, head }, document, options);
    }
    return VaultJournal.open(storage, key, options, stored);
  }

  /** What a window hands to a note window it opens (see adopt); null in the previous layout. */
  handOver(): HandedVault | null {
    if (this.known.layout !== 'journal') return null;
    // The head and the document are read together: a commit changes both at once. One call
    // stringifies several times faster than slices with yields between them, and the new
    // window waits for every millisecond of it (in Chromium it even shares this thread).
    return { head: this.known.text, text: JSON.stringify(this.current) };
  }

  /**
   * Stores a whole vault in the journal layout in one transaction, over exactly
   * what was `expected` (nothing, for a new vault): creating and restoring.
   * `beside` is stored in the same transaction (a restore keeps the vault it replaces).
   */
  static async create(
    storage: JournalStorage,
    document: VaultDocument,
    key: VaultKey,
    options: JournalOptions,
    access?: Access | null,
    expected: Stored = { head: null, current: null },
    beside: readonly Entry[] = [],
  ): Promise<VaultJournal> {
    options.rules.checkDocument(document);
    const { text, head } = await install(storage, document, key, options, expected, null, access, beside);
    return new VaultJournal(storage, key, { layout: 'journal', text, head }, document, options);
  }

  /** The last committed document this window knows. */
  get document(): VaultDocument {
    return this.current;
  }

  get key(): VaultKey {
    return this.vaultKey;
  }

  /** The journal has grown past its limits and should be folded into a snapshot. */
  get wantsCompaction(): boolean {
    if (this.known.layout !== 'journal') return false;
    const limits = this.options.limits ?? { entries: COMPACT_ENTRIES, bytes: COMPACT_BYTES };
    return this.known.head.seq >= limits.entries || this.known.head.bytes >= limits.bytes;
  }

  /** Stores one commit; fails with the store's refusal when another window wrote first. */
  commit({ delta, document }: VaultCommit): Promise<void> {
    return this.inLane(async () => {
      const known = this.known;
      if (known.layout === 'envelope') {
        // The previous layout is converted by the first commit, in one transaction.
        const expected = { head: null, current: known.text };
        const { text, head } = await install(this.storage, document, this.vaultKey, this.options, expected, known.legacy ? known.text : null);
        this.known = { layout: 'journal', text, head };
      } else {
        const { generation } = known.head;
        const seq = known.head.seq + 1;
        const pause = this.options.pause ?? yieldTask;
        const plain = await jsonBytes(delta, pause);
        // An entry that carries files takes the page a while to encrypt and again to store: separate tasks.
        const large = plain.length > LARGE_ENTRY_BYTES;
        if (large) await pause();
        const sealed = await sealBytes(plain, this.vaultKey, this.options.app, { part: 'entry', generation, seq });
        const head: Head = { ...known.head, seq, bytes: known.head.bytes + sealed.length };
        const text = await sealHead(head, this.vaultKey, this.options.app);
        if (large) await pause();
        await this.storage.append(known.text, text, [entryKey(generation, seq), sealed]);
        this.known = { layout: 'journal', text, head };
      }
      this.current = document;
    });
  }

  /** Stores a whole document as a new snapshot (callers that hand over documents, not changes). */
  replace(document: VaultDocument): Promise<void> {
    return this.inLane(() => this.rewriteNow(this.vaultKey, undefined, document));
  }

  /** Whether what is stored is exactly what this window last saw. */
  matches(stored: Stored): boolean {
    return (this.known.layout === 'journal' ? stored.head : stored.current) === this.known.text;
  }

  /**
   * Adopts what other windows stored since this window's head: when the snapshot
   * is the same, reads only their entries and checks only what they changed;
   * otherwise, or when those do not apply or verify, reads and checks the whole
   * vault. Resolves with the new document, or null when nothing changed.
   */
  catchUp(): Promise<CaughtUp | null> {
    return this.inLane(async () => {
      const stored = await this.storage.read();
      if (stored.head === null && stored.current === null) throw new Error(VAULT_GONE);
      const known = this.known;
      if (this.matches(stored)) return null;
      const base = this.current;
      if (stored.head !== null && known.layout === 'journal') {
        const caughtUp = await this.replayed(stored.head, known.head).catch(() => null);
        if (caughtUp) {
          this.current = caughtUp.document;
          this.known = { layout: 'journal', text: stored.head, head: caughtUp.head };
          return { document: caughtUp.document, replayed: { base, deltas: caughtUp.deltas } };
        }
      }
      const reopened = await VaultJournal.open(this.storage, this.vaultKey, this.options, stored);
      this.known = reopened.known;
      this.current = reopened.current;
      return { document: this.current, replayed: null };
    });
  }

  /** The current document with the entries after `known` applied and checked; null when they cannot be used alone. */
  private async replayed(text: string, known: Head): Promise<{ document: VaultDocument; deltas: CommitDelta[]; head: Head } | null> {
    const { rules } = this.options;
    const head = await openHead(text, this.vaultKey, this.options.app);
    if (!rules.loadChanges || head.generation !== known.generation || head.seq <= known.seq) return null;
    const deltas = await readDeltas(this.storage, this.vaultKey, head, known.seq, this.options);
    const document = rules.loadChanges(this.current, deltas);
    return document && { document, deltas, head };
  }

  /** Folds the journal into a new snapshot; a no-op when there is nothing to fold or another window wrote meanwhile. */
  compact(): Promise<void> {
    if (this.known.layout !== 'journal' || this.known.head.seq === 0) return Promise.resolve();
    this.compacting ??= this.rewrite(this.vaultKey)
      .catch(() => undefined)
      .finally(() => (this.compacting = null));
    return this.compacting;
  }

  /** Re-encrypts the whole vault under another key (switching protection) and sets the access with it. */
  async rekey(next: VaultKey, access: Access | null): Promise<void> {
    await this.compacting;
    await this.rewrite(next, access);
  }

  /** Sets or removes the access, only while the vault is as this window last saw it. */
  setDeviceAccess(access: Access | null): Promise<void> {
    return this.inLane(async () => {
      if (this.known.layout === 'envelope') {
        // Convert first, so that the access is checked against a head.
        await this.rewriteNow(this.vaultKey, access);
        return;
      }
      await this.storage.setDeviceAccess(this.known.text, access);
    });
  }

  /** A backup: the whole document as one envelope under `key` (the vault's own by default), after compacting. */
  async backup(key: VaultKey = this.vaultKey): Promise<string> {
    await this.compact();
    return serializeEnvelope(await encryptDocument(this.current, key, this.options.app, this.options.rules));
  }

  private inLane<T>(task: () => Promise<T>): Promise<T> {
    const run = this.lane.then(task);
    this.lane = run.catch(() => undefined);
    return run;
  }

  /** Writes a whole new generation under `key` in one transaction (the previous layout, a rekey of it, a replacement). */
  private async rewriteNow(key: VaultKey, access?: Access | null, document = this.current): Promise<void> {
    const known = this.known;
    const expected = known.layout === 'journal' ? { head: known.text, current: null } : { head: null, current: known.text };
    const legacy = known.layout === 'envelope' && known.legacy ? known.text : null;
    const { text, head } = await install(this.storage, document, key, this.options, expected, legacy, access);
    this.known = { layout: 'journal', text, head };
    this.vaultKey = key;
    this.current = document;
    if (known.layout === 'journal') await this.storage.dropGeneration(known.head.generation).catch(() => undefined);
  }

  /** The two-phase rewrite behind compaction and rekeying. */
  private async rewrite(key: VaultKey, access?: Access | null): Promise<void> {
    const start = this.known;
    if (start.layout === 'envelope') {
      await this.inLane(() => this.rewriteNow(key, access));
      return;
    }
    const { app } = this.options;
    const generation = newGeneration();
    const oldKey = this.vaultKey;
    try {
      // Phase one: nothing names these chunks yet, so commits go on meanwhile.
      const chunks = await sealSnapshot(this.current, key, app, generation, (part) => this.storage.putParts([part]), this.options.pause, this.options.chunkBytes);
      // Phase two: name them, with the entries committed since the snapshot moved over.
      await this.inLane(async () => {
        const now = this.known;
        if (now.layout !== 'journal' || now.head.generation !== start.head.generation) throw new Error(CHANGED_ELSEWHERE);
        const moved: Part[] = [];
        let bytes = 0;
        for (let seq = start.head.seq + 1; seq <= now.head.seq; seq++) {
          const [value] = await this.storage.readParts([entryKey(start.head.generation, seq)]);
          const plain = await openBytes(value, oldKey, app, { part: 'entry', generation: start.head.generation, seq });
          const at = seq - start.head.seq;
          const sealed = await sealBytes(plain, key, app, { part: 'entry', generation, seq: at });
          moved.push([entryKey(generation, at), sealed]);
          bytes += sealed.length;
        }
        const head: Head = { generation, chunks, seq: moved.length, bytes };
        const text = await sealHead(head, key, app);
        await this.storage.swap(now.text, text, generation, chunks, moved, access);
        this.known = { layout: 'journal', text, head };
        this.vaultKey = key;
      });
    } catch (error) {
      await this.storage.dropGeneration(generation).catch(() => undefined);
      throw error;
    }
    await this.storage.dropGeneration(start.head.generation).catch(() => undefined);
  }
}

/** Seals a whole document as a new generation and installs it over `expected`. */
async function install(
  storage: JournalStorage,
  document: VaultDocument,
  key: VaultKey,
  options: JournalOptions,
  expected: Stored,
  legacy: string | null,
  access?: Access | null,
  beside: readonly Entry[] = [],
): Promise<{ text: string; head: Head }> {
  const generation = newGeneration();
  const parts: Entry[] = [...beside];
  const chunks = await sealSnapshot(document, key, options.app, generation, async (part) => void parts.push(part), options.pause, options.chunkBytes);
  const head: Head = { generation, chunks, seq: 0, bytes: 0 };
  const text = await sealHead(head, key, options.app);
  // A generation this replaced is no longer named; the next open sweeps it.
  await storage.install(expected, text, parts, legacy, access);
  return { text, head };
}

function parsedDocument(text: string): VaultDocument | null {
  try {
    const value: unknown = JSON.parse(text);
    return typeof value === 'object' && value !== null ? (value as VaultDocument) : null;
  } catch {
    return null;
  }
}

/** The snapshot with every entry applied, then checked once as a whole. */
async function readDocument(storage: JournalStorage, key: VaultKey, head: Head, options: JournalOptions): Promise<VaultDocument> {
  const keys = Array.from({ length: head.chunks }, (_, index) => chunkKey(head.generation, index));
  const snapshot = await openSnapshot(await storage.readParts(keys), key, options.app, head.generation);
  const raw = await replay(storage, key, head, 0, snapshot as VaultDocument, options);
  try {
    return options.rules.loadDocument(raw, options.app);
  } catch {
    throw new Error(UNREADABLE_VAULT);
  }
}

/** The deltas of the entries after `after` up to the head's last, in order. */
async function readDeltas(storage: JournalStorage, key: VaultKey, head: Head, after: number, options: JournalOptions): Promise<CommitDelta[]> {
  const seqs = Array.from({ length: head.seq - after }, (_, i) => after + 1 + i);
  const values = await storage.readParts(seqs.map((seq) => entryKey(head.generation, seq)));
  const deltas: CommitDelta[] = [];
  for (const [i, value] of values.entries()) {
    const plain = await openBytes(value, key, options.app, { part: 'entry', generation: head.generation, seq: seqs[i]! });
    try {
      deltas.push(JSON.parse(utf8Strict.decode(plain)) as CommitDelta);
    } catch {
      throw new Error(UNREADABLE_VAULT);
    }
  }
  return deltas;
}

/** Applies the entries after `after` up to the head's last, in order. */
async function replay(storage: JournalStorage, key: VaultKey, head: Head, after: number, document: VaultDocument, options: JournalOptions): Promise<VaultDocument> {
  const deltas = await readDeltas(storage, key, head, after, options);
  try {
    return applyDeltas(document, deltas);
  } catch {
    throw new Error(UNREADABLE_VAULT);
  }
}
