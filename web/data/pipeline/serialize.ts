// The document's JSON text, built from cached pieces.
//
// Records, body entries and activity entries are immutable objects that
// survive from one commit to the next, so their JSON is cached by identity
// and each commit only stringifies what it changed. The result is exactly
// JSON.stringify of the document.

type Json = (value: unknown) => string;

const LISTS = new Set(['recs', 'bodies', 'activity']);

export class DocumentSerializer {
  private pieces = new WeakMap<object, string>();
  /** Pieces produced since the last reset, for the benchmark and tests. */
  misses = 0;

  private piece: Json = (value) => {
    if (typeof value !== 'object' || value === null) return JSON.stringify(value) ?? 'null';
    let text = this.pieces.get(value);
    if (text === undefined) {
      text = JSON.stringify(value) ?? 'null';
      this.pieces.set(value, text);
      this.misses++;
    }
    return text;
  };

  /** JSON.stringify(document), byte for byte. */
  serialize(document: object): string {
    const parts: string[] = [];
    for (const [key, value] of Object.entries(document)) {
      if (value === undefined || typeof value === 'function' || typeof value === 'symbol') continue;
      const name = JSON.stringify(key);
      if (LISTS.has(key) && Array.isArray(value)) {
        parts.push(`${name}:[${value.map((entry) => (entry === undefined ? 'null' : this.piece(entry))).join(',')}]`);
      } else if (key === 'notebook') {
        parts.push(`${name}:${this.piece(value)}`);
      } else {
        parts.push(`${name}:${JSON.stringify(value)}`);
      }
    }
    return `{${parts.join(',')}}`;
  }
}
