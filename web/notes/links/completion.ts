// Link completion while typing: what the text before the caret asks for,
// the records that answer, and the text after one is picked.

import { compareText } from '../../data/clock';
import { recordKind } from '../../data/model/kinds';
import { normalise } from '../../data/model/text';
import { bodyTitle } from '../../data/model/workspace';
import { hasFacet } from '../../data/records/item';
import { isStoredPageType } from '../../data/model/kinds';
import type { Rec, WorkspaceState } from '../../data/types';
import { capitalised } from './refs';

export type TriggerChar = '[[' | '@' | '#';

export interface Trigger {
  char: TriggerChar;
  query: string;
  /** Where the trigger starts in the text. */
  start: number;
}

export interface Candidate {
  label: string;
  meta: string;
  insert: string;
  /** For a create entry of a person, project or place: what to create first. */
  create?: { type: 'person' | 'project' | 'place'; title: string };
  isCreate?: boolean;
}

const WINDOW = 200;
const SHORT = /(?:^|[\s(])([@#])([\p{L}\p{N}-]{0,40})$/u;

/** The trigger the text before the caret holds, or null. */
export function completionTrigger(text: string, caret: number): Trigger | null {
  const from = Math.max(0, caret - WINDOW);
  const before = text.slice(from, caret);
  const open = before.lastIndexOf('[[');
  if (open >= 0) {
    const after = before.slice(open + 2);
    if (!/]]|\[|\n/.test(after)) return { char: '[[', query: after, start: from + open };
  }
  // At the window's edge the character before is unknown; only the text's start counts as a start.
  const match = SHORT.exec(before);
  if (!match) return null;
  const start = caret - match[2]!.length - 1;
  if (start === from && from > 0) return null;
  return { char: match[1] as '@' | '#', query: match[2]!, start };
}

/** 3 when the name starts with the query, 2 when a word of it does, 1 when it holds it; an empty query scores 1. */
export function nameScore(name: string, query: string): number {
  const q = normalise(query);
  if (!q) return 1;
  const n = normalise(name);
  if (n.startsWith(q)) return 3;
  if (n.split(/[ -]+/).some((word) => word.startsWith(q))) return 2;
  return n.includes(q) ? 1 : 0;
}

const live = (rec: Rec) => rec.archived === null || rec.archived === undefined;
const text = (value: unknown) => (typeof value === 'string' ? value : '');

function typeLabel(rec: Rec): string {
  if (rec.type === 'item') return 'Note';
  return recordKind(rec.type)?.label ?? rec.type;
}

interface Scored {
  candidate: Candidate;
  score: number;
}

function scored(state: WorkspaceState, trigger: Trigger): Scored[] {
  const out: Scored[] = [];
  for (const rec of state.recs.values()) {
    if (!live(rec)) continue;
    if (trigger.char === '@' && (rec.type === 'person' || rec.type === 'org')) {
      const handle = text((rec as { handle?: unknown }).handle);
      if (!handle) continue;
      const score = Math.max(nameScore(text(rec.title), trigger.query), nameScore(handle, trigger.query));
      if (score > 0) out.push({ score, candidate: { label: text(rec.title) || handle, meta: typeLabel(rec), insert: '@' + handle } });
    } else if (trigger.char === '#' && (rec.type === 'project' || rec.type === 'place')) {
      const tag = text((rec as { tag?: unknown }).tag);
      if (!tag) continue;
      const score = Math.max(nameScore(text(rec.title), trigger.query), nameScore(tag, trigger.query));
      if (score > 0) out.push({ score, candidate: { label: text(rec.title) || tag, meta: typeLabel(rec), insert: '#' + tag } });
    } else if (trigger.char === '[[' && (isStoredPageType(rec.type) || (rec.type === 'item' && hasFacet(rec, 'body')))) {
      const title = rec.type === 'item' ? bodyTitle(rec) : text(rec.title);
      if (!title.trim()) continue;
      const score = nameScore(title, trigger.query);
      if (score > 0) out.push({ score, candidate: { label: title, meta: typeLabel(rec), insert: `[[${title}]]` } });
    }
  }
  return out;
}

function createEntries(trigger: Trigger): Candidate[] {
  const query = trigger.query;
  if (trigger.char === '[[') {
    const target = query.trim();
    return target ? [{ label: `Create note '${target}'`, meta: '', insert: `[[${target}]]`, isCreate: true }] : [];
  }
  if (!query) return [];
  const name = capitalised(query);
  if (trigger.char === '@') return [{ label: `Create person '${name}'`, meta: '', insert: '', isCreate: true, create: { type: 'person', title: name } }];
  return [
    { label: `Create project '${name}'`, meta: '', insert: '', isCreate: true, create: { type: 'project', title: name } },
    { label: `Create place '${name}'`, meta: '', insert: '', isCreate: true, create: { type: 'place', title: name } },
  ];
}

/** The candidates for a trigger, best first, create entries last; at most `limit` in all. */
export function completionCandidates(state: WorkspaceState, trigger: Trigger, limit = 7): Candidate[] {
  const found = scored(state, trigger).sort((a, b) => b.score - a.score || compareText(a.candidate.label, b.candidate.label));
  const creates = createEntries(trigger);
  return [...found.slice(0, Math.max(0, limit - creates.length)).map((s) => s.candidate), ...creates];
}

/**
 * The text with the trigger replaced by `insert`: a space follows except after
 * a wiki link, and a "]]" right after the caret is swallowed.
 */
export function applyCompletion(text: string, caret: number, trigger: Trigger, insert: string): { text: string; caret: number } {
  const wiki = insert.startsWith('[[');
  let rest = text.slice(caret);
  if (wiki && rest.startsWith(']]')) rest = rest.slice(2);
  const added = wiki ? insert : insert + ' ';
  return { text: text.slice(0, trigger.start) + added + rest, caret: trigger.start + added.length };
}
