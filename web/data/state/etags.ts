// The etags of a state: the blob hash of every body, computed when first
// read. Hashing every text of a large workspace up front would dominate its
// load, while a session reads the etags of the few notes it edits.

import { blobHash } from '../model/hash';

interface Hashed {
  text: string;
  hash: string;
}

export class EtagMap implements ReadonlyMap<string, string> {
  // The cache is shared by the states of one lineage and keyed by id; an entry
  // is used only while its text is the body's current text.
  private constructor(
    private readonly bodies: ReadonlyMap<string, string>,
    private readonly cache: Map<string, Hashed>,
  ) {}

  static of(bodies: ReadonlyMap<string, string>): EtagMap {
    return new EtagMap(bodies, new Map());
  }

  /** The etags of changed bodies, sharing the hashes already computed. */
  static after(etags: ReadonlyMap<string, string>, bodies: ReadonlyMap<string, string>): EtagMap {
    return new EtagMap(bodies, etags instanceof EtagMap ? etags.cache : new Map());
  }

  get size(): number {
    return this.bodies.size;
  }

  has(id: string): boolean {
    return this.bodies.has(id);
  }

  get(id: string): string | undefined {
    const text = this.bodies.get(id);
    if (text === undefined) return undefined;
    const known = this.cache.get(id);
    if (known && known.text === text) return known.hash;
    const hash = blobHash(text);
    this.cache.set(id, { text, hash });
    return hash;
  }

  *entries(): MapIterator<[string, string]> {
    for (const id of this.bodies.keys()) yield [id, this.get(id)!];
  }

  *keys(): MapIterator<string> {
    yield* this.bodies.keys();
  }

  *values(): MapIterator<string> {
    for (const id of this.bodies.keys()) yield this.get(id)!;
  }

  [Symbol.iterator](): MapIterator<[string, string]> {
    return this.entries();
  }

  forEach(callback: (value: string, key: string, map: ReadonlyMap<string, string>) => void, thisArg?: unknown): void {
    for (const [id, hash] of this.entries()) callback.call(thisArg, hash, id, this);
  }

  get [Symbol.toStringTag](): string {
    return 'EtagMap';
  }
}
