// Ranks: the fractional positions that order todos ("a0" < "a0V" < "a1").
// Keys follow the usual fractional-indexing layout: a head letter gives the
// length of the integer part ("a".."z" 2 to 27 characters; "Z".."A" likewise,
// for keys below "a0"), then fraction digits with no trailing "0".

import { memo } from '../memo';
import { itemsWithFacet } from '../model/workspace';
import { idRest } from '../model/ids';
import type { ItemRec, WorkspaceState } from '../types';

const DIGITS = '0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz';
const ZERO = DIGITS[0]!;
const LAST = DIGITS[DIGITS.length - 1]!;
const SMALLEST_INTEGER = `A${ZERO.repeat(26)}`;

function integerLength(head: string): number | undefined {
  if (head >= 'a' && head <= 'z') return head.charCodeAt(0) - 97 + 2;
  if (head >= 'A' && head <= 'Z') return 90 - head.charCodeAt(0) + 2;
  return undefined;
}

/** True for a key a rank may hold. */
export function isValidRank(key: unknown): key is string {
  if (typeof key !== 'string' || !/^[0-9A-Za-z]{1,64}$/.test(key)) return false;
  const length = integerLength(key[0]!);
  if (length === undefined || length > key.length) return false;
  if (key === SMALLEST_INTEGER) return false;
  return !(key.length > length && key.endsWith(ZERO));
}

function split(key: string): [string, string] {
  const length = integerLength(key[0]!) ?? 1;
  return [key.slice(0, length), key.slice(length)];
}

// A fraction strictly between a and b (b absent: above a); neither ends in zero.
function midpoint(a: string, b: string | undefined): string {
  if (b !== undefined) {
    let n = 0;
    while ((a[n] ?? ZERO) === b[n]) n++;
    if (n > 0) return b.slice(0, n) + midpoint(a.slice(n), b.slice(n));
  }
  const digitA = a ? DIGITS.indexOf(a[0]!) : 0;
  const digitB = b !== undefined ? DIGITS.indexOf(b[0]!) : DIGITS.length;
  if (digitB - digitA > 1) return DIGITS[Math.round((digitA + digitB) / 2)]!;
  if (b !== undefined && b.length > 1) return b.slice(0, 1);
  return DIGITS[digitA]! + midpoint(a.slice(1), undefined);
}

function increment(integer: string): string | undefined {
  const head = integer[0]!;
  const digits = integer.slice(1).split('');
  for (let i = digits.length - 1; i >= 0; i--) {
    const d = DIGITS.indexOf(digits[i]!) + 1;
    if (d < DIGITS.length) {
      digits[i] = DIGITS[d]!;
      return head + digits.join('');
    }
    digits[i] = ZERO;
  }
  if (head === 'Z') return `a${ZERO}`;
  if (head === 'z') return undefined;
  const next = String.fromCharCode(head.charCodeAt(0) + 1);
  if (next > 'a') digits.push(ZERO);
  else digits.pop();
  return next + digits.join('');
}

function decrement(integer: string): string | undefined {
  const head = integer[0]!;
  const digits = integer.slice(1).split('');
  for (let i = digits.length - 1; i >= 0; i--) {
    const d = DIGITS.indexOf(digits[i]!) - 1;
    if (d >= 0) {
      digits[i] = DIGITS[d]!;
      return head + digits.join('');
    }
    digits[i] = LAST;
  }
  if (head === 'a') return `Z${LAST}`;
  if (head === 'A') return undefined;
  const next = String.fromCharCode(head.charCodeAt(0) - 1);
  if (next < 'Z') digits.push(LAST);
  else digits.pop();
  return next + digits.join('');
}

function after(a: string): string {
  const [integer, fraction] = split(a);
  return increment(integer) ?? integer + midpoint(fraction, undefined);
}

/**
 * A key between a and b (either may be absent). When a is not below b the key
 * after a is returned. Throws "rank underflow" / "rank overflow" at the ends of the space.
 */
export function keyBetween(a?: string, b?: string): string {
  if (a === undefined && b === undefined) return `a${ZERO}`;
  if (a === undefined) {
    const [integer, fraction] = split(b!);
    if (integer === SMALLEST_INTEGER) return integer + midpoint('', fraction);
    if (integer < b!) return integer;
    const lower = decrement(integer);
    if (lower === undefined) throw new Error('rank underflow');
    return lower;
  }
  if (b === undefined || a >= b) return after(a);
  const [intA, fracA] = split(a);
  const [intB, fracB] = split(b);
  if (intA === intB) return intA + midpoint(fracA, fracB);
  const next = increment(intA);
  if (next === undefined) throw new Error('rank overflow');
  return next < b ? next : intA + midpoint(fracA, undefined);
}

/** The rank a todo without one sorts by: "a0", its id's rest as 26 digits, "V". */
export function defaultRank(id: string): string {
  const digits = idRest(id).replace(/[^0-9A-Za-z]/g, '0').slice(0, 26).padEnd(26, '0');
  return `a0${digits}V`;
}

/** The rank a todo sorts by. */
export function rankOf(item: ItemRec): string {
  const rank = item.task?.rank;
  return isValidRank(rank) ? rank : defaultRank(item.id);
}

/** Todos in order: by rank, then by id. */
export function compareTodos(a: ItemRec, b: ItemRec): number {
  const ra = rankOf(a);
  const rb = rankOf(b);
  if (ra !== rb) return ra < rb ? -1 : 1;
  return a.id < b.id ? -1 : a.id > b.id ? 1 : 0;
}

/** The smallest rank of all todos, or none; cached with the state. */
function smallestRank(state: WorkspaceState): string | undefined {
  return memo(state, 'ops.smallestRank', (s) => {
    let smallest: string | undefined;
    for (const item of itemsWithFacet(s, 'task')) {
      const rank = rankOf(item);
      if (smallest === undefined || rank < smallest) smallest = rank;
    }
    return smallest;
  });
}

/** The rank of a new first todo: before every other, "a0" when there are none. */
export function firstRank(state: WorkspaceState): string {
  const smallest = smallestRank(state);
  return smallest === undefined ? keyBetween() : keyBetween(undefined, smallest);
}

/** The longest rank a todo may hold. */
export const MAX_RANK_LENGTH = 64;

/** n keys strictly between a and b (either may be absent), in order and evenly spread. */
export function keysBetween(a: string | undefined, b: string | undefined, n: number): string[] {
  if (n <= 0) return [];
  const mid = keyBetween(a, b);
  const left = Math.floor((n - 1) / 2);
  return [...keysBetween(a, mid, left), mid, ...keysBetween(mid, b, n - 1 - left)];
}

export interface Ranked {
  id: string;
  rank: string;
}

export interface Placement {
  /** The group's other todos in order. */
  order: readonly Ranked[];
  /** The todos put at the place, in their order. */
  moving: readonly Ranked[];
  /** The todo they land after, and the one they land before (ids in `order`). */
  after?: string | undefined;
  before?: string | undefined;
}

/**
 * The new ranks that put the moving todos at their place, by id; only changed
 * ranks are listed. When a key between the neighbours would pass 64 characters
 * (or the key space ends) the whole group is spaced afresh instead.
 */
export function placeRanks({ order, moving, after, before }: Placement): Map<string, string> {
  const low = order.find((r) => r.id === after)?.rank;
  const high = order.find((r) => r.id === before)?.rank;
  const changes = new Map<string, string>();
  const single = moving.length === 1 ? moving[0]! : undefined;
  // A single todo already between its neighbours stays where it is.
  if (single && (low === undefined || single.rank > low) && (high === undefined || single.rank < high) &&
      (low !== undefined || high !== undefined)) {
    return changes;
  }
  let keys: string[] | undefined;
  try {
    keys = keysBetween(low, high, moving.length);
  } catch {
    keys = undefined;
  }
  if (keys && keys.every((key) => key.length <= MAX_RANK_LENGTH)) {
    moving.forEach((todo, i) => {
      if (todo.rank !== keys![i]) changes.set(todo.id, keys![i]!);
    });
    return changes;
  }
  const at = before !== undefined ? order.findIndex((r) => r.id === before) : order.findIndex((r) => r.id === after) + 1;
  const index = at < 0 ? order.length : at;
  const all = [...order.slice(0, index), ...moving, ...order.slice(index)];
  const fresh = keysBetween(undefined, undefined, all.length);
  all.forEach((todo, i) => {
    if (todo.rank !== fresh[i]) changes.set(todo.id, fresh[i]!);
  });
  return changes;
}
