// The catalogue: every operation, registered once, in one explicit order.
// To add operations, import their definitions and list them at their place
// below (the order of the catalogue's table); nothing registers on import.
// The list is built on first use, so operation files may import from here
// (and from the executor) without an import-order trap.

import type { AnyOpDef } from './types';
import { redo, undo } from './undo';
import { viewBulk, viewBulkOnline } from './bulk';
import { productRecordCreate, productRecordDetails, productRecordTitle, roviviFieldSet } from './contacts';
import { productContactsImport, roviviContactsMerge } from './contactsImport';
import { noteDaily } from './dailyNote';
import { roviviInteractionPut } from './interactions';
import {
  kestoAssetPut, kestoAssetRemove, kestoBookmarkBatch, kestoBookmarkChange, kestoTemplatePut, kestoTemplateRemove,
  kestoViewPut, kestoViewRemove,
} from './notebook';
import { notesPropertySet } from './noteProperties';
import { kestoTreePlace, notesSidebarBulk } from './notesTree';
import { todoAdd, todoEdit, todoMove, todoToggle } from './todos';
import { taskClear, taskSet, todoPlan, todoRemind, todoSnooze, todoUnplan } from './todoPlan';
import { eventCreate, eventEdit, timeClear, timeSet } from './events';
import { noteMeeting } from './meetingNote';
import {
  reminderAccept, reminderAdd, reminderFire, reminderHandle, reminderRemove, reminderSnooze,
} from './reminders';
import { settingsSet } from './settings';
import { folderCreate, folderDelete, folderRename, pageMove } from './folders';
import { pageArchive, pageCreate, pageRename, pageRestore, propSet } from './pages';
import { itemAddFacet, itemCreate, itemRemoveFacet, itemRename, linkSet } from './items';
import { bodySet, recordDelete, relationLink, relationUnlink } from './pageEdits';

const list = (): readonly AnyOpDef[] => [
  // items
  itemCreate,
  itemRename,
  itemAddFacet,
  itemRemoveFacet,
  linkSet,
  // pages
  pageCreate,
  propSet,
  pageRename,
  pageArchive,
  pageRestore,
  recordDelete,
  relationLink,
  relationUnlink,
  bodySet,
  // undo and redo
  undo,
  redo,
  // folders
  folderCreate,
  folderRename,
  folderDelete,
  pageMove,
  kestoTreePlace,
  notesSidebarBulk,
  // todos
  todoAdd,
  todoEdit,
  todoToggle,
  todoMove,
  taskSet,
  taskClear,
  todoPlan,
  todoUnplan,
  todoRemind,
  todoSnooze,
  // events
  eventCreate,
  eventEdit,
  timeSet,
  timeClear,
  // notes
  noteDaily,
  noteMeeting,
  notesPropertySet,
  // reminders
  reminderAdd,
  reminderRemove,
  reminderSnooze,
  reminderFire,
  reminderHandle,
  reminderAccept,
  // contacts
  roviviFieldSet,
  productRecordDetails,
  productRecordCreate,
  productRecordTitle,
  productContactsImport,
  roviviContactsMerge,
  roviviInteractionPut,
  // settings
  settingsSet,
  // notebook
  kestoAssetPut,
  kestoAssetRemove,
  kestoTemplatePut,
  kestoTemplateRemove,
  kestoViewPut,
  kestoViewRemove,
  kestoBookmarkChange,
  kestoBookmarkBatch,
  // bulk calls
  viewBulk,
  viewBulkOnline,
];

/** Indexes a list of definitions by name; a name listed twice is a programming error. */
export function indexDefinitions(defs: readonly AnyOpDef[]): ReadonlyMap<string, AnyOpDef> {
  const byName = new Map<string, AnyOpDef>();
  for (const def of defs) {
    if (byName.has(def.name)) throw new Error(`op ${def.name} defined twice`);
    byName.set(def.name, def);
  }
  return byName;
}

let all: readonly AnyOpDef[] | undefined;
let byName: ReadonlyMap<string, AnyOpDef> | undefined;

/** Every definition, in catalogue order. */
export function catalogue(): readonly AnyOpDef[] {
  return (all ??= list());
}

/** The definition of an operation, or undefined for an unknown name. */
export function definition(name: string): AnyOpDef | undefined {
  return (byName ??= indexDefinitions(catalogue())).get(name);
}
