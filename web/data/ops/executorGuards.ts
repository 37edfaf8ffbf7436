// Checks every result must pass, whatever operation produced it: the item
// invariants, no national identity numbers on people and organizations, and
// no user writes into the wiki.

import { hasFacet } from '../records/item';
import type { Change, Rec } from '../types';
import { OpError } from './types';

/** Each changed item keeps a title, something to be, and not both a time and a task day. */
export function checkItems(changes: readonly Change[]): void {
  for (const change of changes) {
    if (change.kind !== 'rec' || !change.after || change.after.type !== 'item') continue;
    const item = change.after;
    if (typeof item.title !== 'string' || item.title.trim() === '') {
      throw new OpError('invalid', 'An item needs a title', 'title');
    }
    if (!hasFacet(item, 'body') && !hasFacet(item, 'task') && !hasFacet(item, 'time') && !hasFacet(item, 'reminders')) {
      throw new OpError('invalid', `${item.id} needs a body, task, time or reminder; remove it with item.delete`);
    }
    const task = item.task as { day?: unknown } | undefined;
    // A null day is no day, as the record rules read it.
    if (hasFacet(item, 'time') && task && typeof task === 'object' && task.day != null) {
      throw new OpError('invalid', `${item.id} has a time, so its task can't also hold a day`, 'day');
    }
  }
}

// ---------------------------------------------------------------- identity numbers

const ID_PATTERNS: readonly RegExp[] = [
  /(?:passport|potn(?:i|ega) list|osebn(?:a|e) izkaznic|ID[- ]card|identity card)\p{L}*(?:\s+(?:no|number|št|številka))?\.?\s*(?:[:#]\s*)?[A-Z]{0,2}\s?\d(?:\s?\d){5,8}(?!\d)/iu,
  /(?:davčn\p{L}* (?:številk\p{L}*|št)|(?<![\p{L}\d])DŠ(?![\p{L}\d])|ID za DDV|VAT ID|tax number|tax no|tax[\s_-]?id)[\s|:.#=-]*(?:SI[\s-]?)?\d(?:[\s.]?\d){7}(?!\d)/iu,
  /(?:matičn\p{L}* (?:številk\p{L}*|št)|(?<![\p{L}\d])MŠ(?![\p{L}\d])|registration number|reg\. no)[\s|:.#=-]*\d(?:[\s.]?\d){6,9}(?!\d)/iu,
  /(?<![\p{L}\d])SI[\s-]?\d{8}(?!\d)/u,
  /(?<![\p{L}\d])(?:taxNo|regNo|taxId|davčn\p{L}*|matičn\p{L}*)[\s"'`:=|]*(?:SI[\s-]?)?\d(?:\s?\d){4,}/iu,
];

const THIRTEEN_DIGITS = /(?<!\d[\s-]?)\d(?:[\s-]?\d){12}(?![\s-]?\d)/gu;
const WEIGHTS = [7, 6, 5, 4, 3, 2, 7, 6, 5, 4, 3, 2];

/** True for 13 digits that form a valid personal registration number (day, month, check digit). */
export function isPersonalNumber(digits: string): boolean {
  if (!/^\d{13}$/.test(digits)) return false;
  const d = [...digits].map(Number);
  const day = d[0]! * 10 + d[1]!;
  const month = d[2]! * 10 + d[3]!;
  if (day < 1 || day > 31 || month < 1 || month > 12) return false;
  let sum = 0;
  for (let i = 0; i < 12; i++) sum += WEIGHTS[i]! * d[i]!;
  let m = 11 - (sum % 11);
  if (m === 11) m = 0;
  return m !== 10 && m === d[12];
}

/** True when a text holds something that reads as a national identity number. */
export function holdsIdNumber(text: string): boolean {
  if (ID_PATTERNS.some((pattern) => pattern.test(text))) return true;
  for (const match of text.matchAll(THIRTEEN_DIGITS)) {
    if (isPersonalNumber(match[0].replace(/[\s-]/g, ''))) return true;
  }
  return false;
}

function anyString(value: unknown, test: (text: string) => boolean): boolean {
  if (typeof value === 'string') return test(value);
  if (Array.isArray(value)) return value.some((entry) => anyString(entry, test));
  if (value !== null && typeof value === 'object') {
    return Object.values(value).some((entry) => anyString(entry, test));
  }
  return false;
}

/** People and organizations may not hold identity numbers (an org's own tax ID excepted). */
export function checkIdentityNumbers(changes: readonly Change[]): void {
  for (const change of changes) {
    if (change.kind !== 'rec' || !change.after) continue;
    const rec = change.after;
    if (rec.type !== 'person' && rec.type !== 'org') continue;
    for (const [key, value] of Object.entries(rec)) {
      if (rec.type === 'org' && key === 'taxId') continue;
      if (anyString(value, holdsIdNumber)) {
        throw new OpError('invalid', "ID numbers aren't stored in Zumo", key);
      }
    }
  }
}

// ---------------------------------------------------------------- wiki

const PAGE_TYPES_WITH_WIKI_TEXT = new Set(['topic', 'person', 'org', 'place', 'project']);
// Pages whose wiki text may come and go with the page itself.
const OWN_PAGE_TYPES = new Set(['person', 'org', 'place', 'project']);

const prefixOf = (id: string): string => id.slice(0, Math.max(0, id.indexOf(':')));
const treeOf = (rec: Rec | null): unknown => (rec && rec.type === 'folder' ? rec.tree : undefined);

/** Wiki pages, wiki folders and page texts are written by the wiki agent, not by operations. */
export function checkWiki(changes: readonly Change[]): void {
  // Pages of the four own types that this result creates or deletes.
  const bornOrGone = new Set<string>();
  for (const change of changes) {
    if (change.kind !== 'rec' || (change.before && change.after)) continue;
    const rec = change.before ?? change.after;
    if (rec && OWN_PAGE_TYPES.has(rec.type)) bornOrGone.add(change.id);
  }
  for (const change of changes) {
    let wiki: boolean;
    if (change.kind === 'body') wiki = PAGE_TYPES_WITH_WIKI_TEXT.has(prefixOf(change.id));
    else {
      const type = (change.before ?? change.after)?.type;
      wiki = type === 'topic' || treeOf(change.before) === 'wiki' || treeOf(change.after) === 'wiki';
    }
    if (wiki && !bornOrGone.has(change.id)) {
      throw new OpError('forbidden', 'Wiki text is written by the wiki agent. Write a note instead.');
    }
  }
}
