// Folders of the Notes tree and of the Wiki tree.

import type { Rec } from '../types';
import { ID_PATTERN } from '../model/ids';
import { commonRule, pageTitle } from './common';
import { bool, nonEmptyText, nullable, oneOf, problem, recordId, shape, type Rule } from './validate';

export const FOLDER_TREES = ['notes', 'wiki'] as const;
export const FOLDER_ROLES = [
  'inbox', 'meetings', 'people', 'rovivi', 'orgs', 'wiki-places', 'wiki-projects',
  'topics', 'daily', 'places', 'projects', 'corrections',
] as const;
const MAX_FOLDER_ORDER = 20_000;
export const INVALID_FOLDER_ORDER = 'Invalid folder order';

// The persons' home role is stored as "people"; "rovivi" is an older name of
// the same role and is read as it wherever a role is looked up.
const ROLE_ALIASES: ReadonlyMap<string, string> = new Map([['rovivi', 'people']]);

/** The canonical name of a folder role. */
export function canonicalRole(role: string): string {
  return ROLE_ALIASES.get(role) ?? role;
}

/** The folder's canonical role, if it has one. */
export function roleOf(rec: Rec): string | undefined {
  return rec.type === 'folder' && typeof rec.role === 'string' ? canonicalRole(rec.role) : undefined;
}

// Shown when a locked folder with that role is acted on.
const ROLE_MESSAGES: ReadonlyMap<string, string> = new Map([
  ['daily', 'Daily notes live here.'],
  ['inbox', 'Captures land here.'],
  ['meetings', 'Meeting notes land here.'],
  ['places', 'Place notes live here.'],
  ['projects', 'Project notes live here.'],
  ['people', 'Person pages live here.'],
  ['orgs', 'Organization pages live here.'],
  ['wiki-places', 'Place pages live here.'],
  ['wiki-projects', 'Project pages live here.'],
  ['topics', 'New wiki pages land here.'],
  ['corrections', 'Your corrections to the wiki live here.'],
]);

export function roleMessage(role: string): string | undefined {
  return ROLE_MESSAGES.get(canonicalRole(role));
}

/** True for a manual order: at most 20,000 distinct ids. */
export function isValidFolderOrder(value: unknown): boolean {
  if (!Array.isArray(value) || value.length > MAX_FOLDER_ORDER) return false;
  const seen = new Set<string>();
  for (const id of value) {
    if (typeof id !== 'string' || !ID_PATTERN.test(id) || seen.has(id)) return false;
    seen.add(id);
  }
  return true;
}

const folderOrder: Rule = (value, path, out) => {
  if (!isValidFolderOrder(value)) problem(out, path, 'must be distinct ids, at most 20000');
};

const folderFields = shape({
  required: { tree: oneOf(FOLDER_TREES), parent: nullable(recordId), dir: nonEmptyText, locked: bool },
  optional: { role: oneOf(FOLDER_ROLES), bind: recordId, kestoOrder: folderOrder },
});

export const folderRules: Rule[] = [commonRule(pageTitle), folderFields];
