// The field rules of every record type, by type.

import { folderRules } from './folder';
import { itemRules } from './item';
import { orgRules } from './org';
import { personRules } from './person';
import { placeRules } from './place';
import { projectRules } from './project';
import { settingsRules } from './settings';
import { topicRules } from './topic';
import { isObject, own } from '../objects';
import type { Rule } from './validate';

const RULES: ReadonlyMap<string, readonly Rule[]> = new Map([
  ['item', itemRules],
  ['folder', folderRules],
  ['person', personRules],
  ['org', orgRules],
  ['place', placeRules],
  ['project', projectRules],
  ['topic', topicRules],
  ['settings', settingsRules],
]);

/** True for a record type of this edition. */
export function isKnownType(type: unknown): boolean {
  return typeof type === 'string' && RULES.has(type);
}

/**
 * Every way a record breaks its type's field rules, each written
 * "dotted.path: reason"; an unknown type gives "unknown type <type>".
 * The empty list means the record is valid.
 */
export function checkRecord(rec: unknown): string[] {
  if (!isObject(rec)) return ['must be an object'];
  const type = own(rec, 'type');
  const rules = typeof type === 'string' ? RULES.get(type) : undefined;
  if (!rules) return [`unknown type ${String(type)}`];
  const out: string[] = [];
  for (const rule of rules) rule(rec, '', out);
  return out;
}

/** The document-check message for a record, or null when it is valid. */
export function recordError(rec: unknown): string | null {
  const problems = checkRecord(rec);
  return problems.length ? `Invalid record: ${problems.slice(0, 3).join('; ')}` : null;
}
