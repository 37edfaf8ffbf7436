// Small records and workspaces for the record-model tests.

import type {
  FolderRec, ItemRec, OrgRec, PersonRec, PlaceRec, ProjectRec, Rec, SettingsRec, TopicRec, WorkspaceState,
} from '../types';
import { placeDefaults } from '../records/place';
import { settingsDefaults } from '../records/settings';

export const STAMPS = {
  aliases: [] as string[],
  archived: null,
  created: '2026-01-01T00:00:00',
  createdBy: 'manual',
  updated: '2026-01-01T00:00:00',
  updatedBy: 'manual',
};

export function stateOf(recs: readonly Rec[], rev = 0): WorkspaceState {
  return { recs: new Map(recs.map((rec) => [rec.id, rec])), bodies: new Map(), etags: new Map(), rev };
}

type Extra<T> = Partial<T> & Record<string, unknown>;

export function folder(id: string, fields: Extra<FolderRec> = {}): FolderRec {
  return {
    id, type: 'folder', slug: id.slice(7), title: id.slice(7), ...STAMPS,
    tree: 'notes', parent: 'folder:notes-inbox', dir: id.slice(7), locked: false, ...fields,
  } as FolderRec;
}

export function note(id: string, title: string, fields: Extra<ItemRec> = {}): ItemRec {
  return {
    id, type: 'item', slug: id.slice(id.indexOf(':') + 1), title, ...STAMPS,
    body: { folder: 'folder:notes-inbox' }, ...fields,
  } as ItemRec;
}

export function todo(id: string, title: string, fields: Extra<ItemRec> = {}): ItemRec {
  return {
    id, type: 'item', slug: id.slice(id.indexOf(':') + 1), title, ...STAMPS,
    task: { status: 'todo', done: null }, ...fields,
  } as ItemRec;
}

export function event(id: string, title: string, fields: Extra<ItemRec> = {}): ItemRec {
  return {
    id, type: 'item', slug: id.slice(id.indexOf(':') + 1), title, ...STAMPS,
    time: { start: '2026-03-10T09:00:00', end: '2026-03-10T10:00:00', allDay: false, source: 'zumo' }, ...fields,
  } as ItemRec;
}

export function person(id: string, title: string, fields: Extra<PersonRec> = {}): PersonRec {
  return {
    id, type: 'person', slug: id.slice(7), title, ...STAMPS,
    folder: 'folder:wiki-people', handle: id.slice(7), tags: [], ...fields,
  } as PersonRec;
}

export function org(id: string, title: string, fields: Extra<OrgRec> = {}): OrgRec {
  return {
    id, type: 'org', slug: id.slice(4), title, ...STAMPS,
    folder: 'folder:wiki-people-organizations', handle: id.slice(4), ...fields,
  } as OrgRec;
}

export function place(id: string, title: string, fields: Extra<PlaceRec> = {}): PlaceRec {
  return {
    id, type: 'place', slug: id.slice(6), title, ...STAMPS,
    folder: 'folder:wiki-places', tag: id.slice(6), ...placeDefaults(), ...fields,
  } as PlaceRec;
}

export function project(id: string, title: string, fields: Extra<ProjectRec> = {}): ProjectRec {
  return {
    id, type: 'project', slug: id.slice(8), title, ...STAMPS,
    folder: 'folder:wiki-projects', tag: id.slice(8), status: 'Active', ...fields,
  } as ProjectRec;
}

export function topic(id: string, title: string, fields: Extra<TopicRec> = {}): TopicRec {
  return {
    id, type: 'topic', slug: id.slice(6), title, ...STAMPS, folder: 'folder:wiki-topics', sources: [], ...fields,
  } as TopicRec;
}

export function settings(fields: Extra<SettingsRec> = {}): SettingsRec {
  return { id: 'settings:main', type: 'settings', slug: 'main', title: null, ...STAMPS, ...settingsDefaults(), ...fields } as SettingsRec;
}
