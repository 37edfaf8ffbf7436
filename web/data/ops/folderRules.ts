// The rules of the folder trees: whether a folder may be renamed, deleted or
// moved, whether a name is free, where a page may go, and the custom order of
// a folder's children. Each check returns nothing when allowed, else the
// message to show; the interface uses the same checks to disable its entries,
// and operations refuse with `folderRuleError`.

import { compareText } from '../clock';
import { recordKind } from '../model/kinds';
import { title as recTitle } from '../model/naming';
import { normalise } from '../model/text';
import { bodyTitle, children, folderByRole, folderPath } from '../model/workspace';
import { roleMessage } from '../records/folder';
import { kindOfItem } from '../records/item';
import type { FolderRec, FolderTree, ItemRec, Rec, WorkspaceState } from '../types';
import { OpError } from './types';

export type RuleResult = string | undefined;

/** The longest folder title, in characters. */
export const MAX_FOLDER_NAME = 200;

function folderOf(state: WorkspaceState, id: string | null | undefined): FolderRec | undefined {
  const rec = id ? state.recs.get(id) : undefined;
  return rec?.type === 'folder' ? rec : undefined;
}

function lockedMessage(folder: FolderRec): string {
  return (typeof folder.role === 'string' ? roleMessage(folder.role) : undefined) ?? 'This folder is locked.';
}

function owner(state: WorkspaceState, folder: FolderRec): Rec | undefined {
  return typeof folder.bind === 'string' ? state.recs.get(folder.bind) : undefined;
}

function ownerLabel(rec: Rec): string {
  return (recordKind(rec.type === 'item' ? kindOfItem(rec) : rec.type)?.label ?? rec.type).toLowerCase();
}

function guarded(state: WorkspaceState, id: string, bound: (owner: Rec) => string): RuleResult {
  const folder = folderOf(state, id);
  if (!folder) return 'Folder not found.';
  if (folder.locked) return lockedMessage(folder);
  const bind = owner(state, folder);
  return bind ? bound(bind) : undefined;
}

/** Whether a folder may be renamed. */
export function renameCheck(state: WorkspaceState, id: string): RuleResult {
  return guarded(state, id, (o) => `Belongs to ${recTitle(o, state)}. Rename the ${ownerLabel(o)} instead.`);
}

/** Whether a folder may be deleted. */
export function deleteCheck(state: WorkspaceState, id: string): RuleResult {
  return guarded(state, id, (o) => `Belongs to ${recTitle(o, state)}. Delete the ${ownerLabel(o)} instead.`);
}

/** Whether `name` is free for a folder in `parent` (the tree's roots when null). */
export function nameCheck(
  state: WorkspaceState, parent: string | null, name: string, ownId?: string, tree?: FolderTree,
): RuleResult {
  const key = normalise(name);
  if (!key) return "Name can't be empty.";
  if (key.includes('/')) return "Folder names can't contain /.";
  if ([...name].length > MAX_FOLDER_NAME) return 'Name is too long';
  const inTree = folderOf(state, parent)?.tree ?? tree;
  for (const sibling of children(state, parent)) {
    if (sibling.type !== 'folder' || sibling.id === ownId) continue;
    if (inTree && sibling.tree !== inTree) continue;
    if (normalise(sibling.title ?? '') === key) return `A folder called ${sibling.title} exists here.`;
  }
  return undefined;
}

function isInside(state: WorkspaceState, folderId: string, ancestorId: string): boolean {
  return folderPath(state, folderId).some((f) => f.id === ancestorId);
}

/** Whether a folder may move into `target` (none: it would become a root). */
export function folderMoveCheck(state: WorkspaceState, id: string, target: string | null | undefined): RuleResult {
  const folder = folderOf(state, id);
  if (!folder) return 'Folder not found.';
  const refused = guarded(state, id, (o) => `Belongs to ${recTitle(o, state)}. It moves with it.`);
  if (refused) return refused;
  if (!target) return 'Folders live inside Notes or Wiki.';
  const destination = folderOf(state, target);
  if (!destination) return 'Target folder not found.';
  if (destination.tree !== folder.tree) return folder.tree === 'notes' ? 'Folders stay in Notes.' : 'Folders stay in Wiki.';
  if (isInside(state, destination.id, folder.id)) return "A folder can't move into itself.";
  if (folder.parent === destination.id) return 'Already here.';
  return nameCheck(state, destination.id, folder.title ?? '', folder.id);
}

const KEEP_TOPICS_OUT = new Set(['rovivi', 'people', 'orgs', 'wiki-places', 'wiki-projects']);

/** Whether a page of this type (note, topic, person …) may live in `target`. */
export function pageMoveCheck(state: WorkspaceState, type: string, target: string | null | undefined): RuleResult {
  const folder = folderOf(state, target);
  if (!folder) return 'Folder not found.';
  const kind = recordKind(type);
  const tree = kind?.tree ?? (type === 'note' ? 'notes' : 'wiki');
  if (folder.tree !== tree) return type === 'note' ? 'Notes stay in Notes.' : 'Wiki pages stay in the Wiki.';
  if (tree === 'notes') return undefined;
  const path = folderPath(state, folder.id);
  if (type === 'topic') {
    return path.some((f) => typeof f.role === 'string' && KEEP_TOPICS_OUT.has(f.role))
      ? 'Wiki pages go in Business, Places, Topics or your own folders.'
      : undefined;
  }
  const home = kind?.homeRole ? folderByRole(state, kind.homeRole) : undefined;
  if (!home) return 'Home folder missing.';
  if (path.some((f) => f.id === home.id)) return undefined;
  const homePath = folderPath(state, home.id).map((f) => f.title || f.dir).join(' › ');
  return `${kind?.plural ?? type} live in ${homePath}.`;
}

/** The refusal of an operation for a rule message: locked, a taken name, or invalid. */
export function folderRuleError(state: WorkspaceState, message: string, folderId?: string, field?: string): OpError {
  const folder = folderOf(state, folderId);
  if (folder?.locked && message === lockedMessage(folder)) return new OpError('locked', message, field);
  if (message.startsWith('A folder called ')) return new OpError('duplicate-title', message, field);
  return new OpError('invalid', message, field);
}

/** The folder a record belongs to: a folder's parent, a note's body folder, a page's folder. */
export function memberFolder(rec: Rec): string | null {
  if (rec.type === 'folder') return rec.parent;
  if (rec.type === 'item') return (rec as ItemRec).body?.folder ?? null;
  const folder = (rec as { folder?: unknown }).folder;
  return typeof folder === 'string' ? folder : null;
}

function shownTitle(rec: Rec): string {
  return rec.type === 'item' ? bodyTitle(rec) : rec.title ?? '';
}

/**
 * A folder's children in custom order: its notes-tree folders by title, then
 * its other non-archived pages and notes, newest edit first; then stably
 * reordered by the folder's `kestoOrder` (unlisted ids after the listed ones).
 */
export function childrenInCustomOrder(state: WorkspaceState, folderId: string): Rec[] {
  const folders: Rec[] = [];
  const pages: Rec[] = [];
  for (const rec of children(state, folderId)) {
    if (rec.type === 'folder') {
      if (rec.tree === 'notes' && !rec.archived) folders.push(rec);
    } else if (!rec.archived) {
      pages.push(rec);
    }
  }
  folders.sort((a, b) => compareText(shownTitle(a), shownTitle(b)));
  pages.sort((a, b) => (a.updated < b.updated ? 1 : a.updated > b.updated ? -1 : 0));
  const order = folderOf(state, folderId)?.kestoOrder ?? [];
  const position = new Map(order.map((id, i) => [id, i]));
  const listed = [...folders, ...pages];
  return listed
    .map((rec, i) => ({ rec, i, at: position.get(rec.id) ?? Infinity }))
    .sort((a, b) => (a.at === b.at ? a.i - b.i : a.at - b.at))
    .map((entry) => entry.rec);
}
