// The document a new vault starts from.

import { settingsDefaults, SETTINGS_ID } from '../records/settings';
import type { FolderRec, FolderRole, FolderTree, PersonRec, Rec, SettingsRec, VaultDocument } from '../types';

const SEED_TIME = '2026-10-19T00:00:00';
export const SEED_ACTOR = 'manual';
export const NOTES_INBOX_ID = 'folder:notes-inbox';
export const PEOPLE_FOLDER_ID = 'folder:wiki-people';
export const ME_ID = 'person:me';

export interface FolderSeed {
  slug: string;
  title: string;
  tree: FolderTree;
  parent: string | null;
  dir: string;
  locked: boolean;
  role?: FolderRole;
}

const SEED_FOLDERS: readonly FolderSeed[] = [
  { slug: 'notes-inbox', title: 'Vault', tree: 'notes', parent: null, dir: 'inbox', locked: true, role: 'inbox' },
  { slug: 'wiki-business', title: 'Business', tree: 'wiki', parent: null, dir: 'business', locked: false },
  { slug: 'wiki-places', title: 'Places', tree: 'wiki', parent: null, dir: 'places', locked: true, role: 'wiki-places' },
  // The persons' home role is stored as "people"; lookups read "rovivi" as the same role.
  { slug: 'wiki-people', title: 'Rovivi', tree: 'wiki', parent: null, dir: 'people', locked: true, role: 'people' },
  {
    slug: 'wiki-people-organizations', title: 'Organizations', tree: 'wiki', parent: PEOPLE_FOLDER_ID,
    dir: 'organizations', locked: true, role: 'orgs',
  },
  { slug: 'wiki-projects', title: 'Projects', tree: 'wiki', parent: null, dir: 'projects', locked: true, role: 'wiki-projects' },
  { slug: 'wiki-topics', title: 'Topics', tree: 'wiki', parent: null, dir: 'topics', locked: false, role: 'topics' },
];

function stamps() {
  return { aliases: [], archived: null, created: SEED_TIME, createdBy: SEED_ACTOR, updated: SEED_TIME, updatedBy: SEED_ACTOR };
}

/** A seeded folder record: its id is "folder:" and its slug. */
export function seedFolder(seed: FolderSeed): FolderRec {
  const { slug, title, tree, parent, dir, locked, role } = seed;
  const folder: FolderRec = { id: `folder:${slug}`, type: 'folder', slug, title, ...stamps(), tree, parent, dir, locked };
  if (role) folder.role = role;
  return folder;
}

function seedRecords(): Rec[] {
  const me: PersonRec = {
    id: ME_ID, type: 'person', slug: 'me', title: 'Me', ...stamps(),
    folder: PEOPLE_FOLDER_ID, handle: 'me', tags: [], isYou: true,
  };
  const settings: SettingsRec = { id: SETTINGS_ID, type: 'settings', slug: 'main', title: null, ...stamps(), ...settingsDefaults() };
  return [...SEED_FOLDERS.map(seedFolder), me, settings];
}

/** The document of a new vault. */
export function newDocument(): VaultDocument {
  return {
    version: 2,
    recs: seedRecords(),
    bodies: [],
    activity: [],
    meta: { schemaVersion: 4, seedVersion: 0, rev: 0, origin: 'baseline', writes: 0 },
    prefs: {},
  };
}
