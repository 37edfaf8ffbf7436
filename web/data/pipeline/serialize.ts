// The document's JSON text as UTF-8 bytes, built from cached pieces.
//
// Records, body entries and activity entries are immutable objects that
// survive from one commit to the next, so their encoded JSON is cached by
// identity and each commit only stringifies what it changed; the rest is
// copied into one buffer. The bytes are exactly the UTF-8 encoding of
// JSON.stringify(document), with no whole-document string in between.

const LISTS = new Set(['recs', 'bodies', 'activity']);
const utf8 = new TextEncoder();
const COMMA = utf8.encode(',');
const NULL = utf8.encode('null');

export class DocumentSerializer {
  private pieces = new WeakMap<object, Uint8Array>();
  /** Pieces stringified since the counter was last reset (tests and the benchmark read it). */
  misses = 0;

  private piece(value: unknown): Uint8Array {
    if (typeof value !== 'object' || value === null) {
      const text = JSON.stringify(value);
      return text === undefined ? NULL : utf8.encode(text);
    }
    let bytes = this.pieces.get(value);
    if (bytes === undefined) {
      bytes = utf8.encode(JSON.stringify(value) ?? 'null');
      this.pieces.set(value, bytes);
      this.misses++;
    }
    return bytes;
  }

  /** The UTF-8 bytes of JSON.stringify(document). */
  serialize(document: object): Uint8Array {
    const chunks: Uint8Array[] = [];
    let size = 0;
    const add = (bytes: Uint8Array) => {
      chunks.push(bytes);
      size += bytes.length;
    };
    let first = true;
    for (const [key, value] of Object.entries(document)) {
      if (value === undefined || typeof value === 'function' || typeof value === 'symbol') continue;
      add(utf8.encode(`${first ? '{' : ','}${JSON.stringify(key)}:`));
      first = false;
      if (LISTS.has(key) && Array.isArray(value)) {
        add(utf8.encode('['));
        value.forEach((entry, i) => {
          if (i > 0) add(COMMA);
          add(entry === undefined ? NULL : this.piece(entry));
        });
        add(utf8.encode(']'));
      } else if (key === 'notebook') {
        add(this.piece(value));
      } else {
        add(utf8.encode(JSON.stringify(value)));
      }
    }
    add(utf8.encode(first ? '{}' : '}'));
    const out = new Uint8Array(size);
    let at = 0;
    for (const chunk of chunks) {
      out.set(chunk, at);
      at += chunk.length;
    }
    return out;
  }

  /**
   * Caches a document's pieces ahead of its first commit, a slice per turn so
   * that no single task holds the page; stops when `alive` turns false.
   */
  prime(
    document: { recs: readonly object[]; bodies: readonly object[]; activity: readonly object[] },
    alive: () => boolean,
  ): Promise<void> {
    const entries = [...document.recs, ...document.bodies, ...document.activity];
    let at = 0;
    return new Promise((done) => {
      const slice = () => {
        if (!alive()) return done();
        const end = Math.min(entries.length, at + 500);
        for (; at < end; at++) this.piece(entries[at]);
        if (at < entries.length) setTimeout(slice, 0);
        else done();
      };
      setTimeout(slice, 0);
    });
  }
}
