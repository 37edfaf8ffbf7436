// The link graph: the keys each record's text mentions and, for every key,
// the records that mention it. One graph follows the workspace from state to
// state and re-reads only the records whose record or text changed, so an
// edit of one note costs that note, not the workspace.

import type { Rec, WorkspaceState } from '../../data/types';
import { extractTokens, type LinkToken } from './tokens';

export interface GraphEntry {
  rec: Rec;
  /** The stored body the entry was read from (compared by identity). */
  body: string | undefined;
  /** The record's link text. */
  text: string;
  tokens: readonly LinkToken[];
  keys: ReadonlySet<string>;
}

const NO_KEYS: ReadonlySet<string> = new Set();
const NONE: readonly LinkToken[] = [];

/** A record's link text: a note's or page's body; for todos and events also their text and description. */
export function linkText(rec: Rec, body: string | undefined): string {
  if (rec.type !== 'item') return body ?? '';
  const parts: string[] = [];
  if (rec.task && typeof rec.title === 'string' && rec.title) parts.push(rec.title);
  if (body) parts.push(body);
  const description = rec.time?.description;
  if (typeof description === 'string' && description) parts.push(description);
  return parts.join('\n');
}

function entryOf(rec: Rec, body: string | undefined): GraphEntry {
  const text = linkText(rec, body);
  // Most texts hold no token at all: skip the tokenizer for them.
  if (!/[[@#/]/.test(text)) return { rec, body, text, tokens: NONE, keys: NO_KEYS };
  const tokens = extractTokens(text);
  return { rec, body, text, tokens, keys: tokens.length ? new Set(tokens.map((t) => t.key)) : NO_KEYS };
}

export class LinkGraph {
  private state: WorkspaceState | null = null;
  private readonly entries = new Map<string, GraphEntry>();
  private readonly incoming = new Map<string, Set<string>>();

  /** Brings the graph to `next`, re-reading only changed records. */
  update(next: WorkspaceState): this {
    if (next === this.state) return this;
    for (const [id, rec] of next.recs) {
      const body = next.bodies.get(id);
      const old = this.entries.get(id);
      if (old && old.rec === rec && old.body === body) continue;
      this.replace(id, old, entryOf(rec, body));
    }
    // Every live record has an entry; more entries means some were deleted.
    if (this.entries.size > next.recs.size) {
      for (const [id, old] of this.entries) if (!next.recs.has(id)) this.replace(id, old, null);
    }
    this.state = next;
    return this;
  }

  private replace(id: string, old: GraphEntry | undefined, entry: GraphEntry | null): void {
    const before = old?.keys ?? NO_KEYS;
    const after = entry?.keys ?? NO_KEYS;
    for (const key of before) {
      if (after.has(key)) continue;
      const set = this.incoming.get(key);
      set?.delete(id);
      if (set?.size === 0) this.incoming.delete(key);
    }
    for (const key of after) {
      if (before.has(key)) continue;
      let set = this.incoming.get(key);
      if (!set) this.incoming.set(key, (set = new Set()));
      set.add(id);
    }
    if (entry) this.entries.set(id, entry);
    else this.entries.delete(id);
  }

  /** The entry of a record: its text, tokens and keys. */
  entry(id: string): GraphEntry | undefined {
    return this.entries.get(id);
  }

  /** The keys a record's text mentions. */
  outgoing(id: string): ReadonlySet<string> {
    return this.entries.get(id)?.keys ?? NO_KEYS;
  }

  /** The records whose text mentions a key. */
  mentioning(key: string): ReadonlySet<string> {
    return this.incoming.get(key) ?? NO_KEYS;
  }
}

const shared = new LinkGraph();

/** The link graph of a workspace state, carried over from the last state asked for. */
export function linkGraph(state: WorkspaceState): LinkGraph {
  return shared.update(state);
}
