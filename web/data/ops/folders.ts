// Folders of the notes and wiki trees: creating, renaming and deleting them,
// and moving pages, notes and folders between them.

import { compareText } from '../clock';
import { idRest } from '../model/ids';
import { route } from '../model/naming';
import { isPageOrNote } from '../model/pages';
import { slugify } from '../model/text';
import { bodyTitle, children, folderByRole } from '../model/workspace';
import { roleMessage } from '../records/folder';
import type { FolderRec, FolderTree, ItemRec, Rec, WorkspaceState } from '../types';
import {
  deleteCheck, folderMoveCheck, memberFolder, nameCheck, pageMoveCheck, renameCheck,
} from './folderRules';
import { argId, cleanName, defineOp, NOTHING, OpError, type Args, type ReadContext } from './types';

const FOLDER_ID = /^folder:[^\s]{1,200}$/;

function folderOf(state: WorkspaceState, id: unknown): FolderRec | undefined {
  const rec = typeof id === 'string' ? state.recs.get(id) : undefined;
  return rec?.type === 'folder' ? rec : undefined;
}

/**
 * The refusal for a rule message: not-found for a missing folder, locked for a
 * locked or bound one, duplicate-title for a taken name, invalid otherwise.
 */
function ruleError(state: WorkspaceState, message: string, folderId: string | undefined, field?: string): OpError {
  if (message === 'Folder not found.' || message === 'Target folder not found.') {
    return new OpError('not-found', message, field);
  }
  const folder = folderOf(state, folderId);
  const lockedMessage = folder?.locked ? (folder.role && roleMessage(folder.role)) || 'This folder is locked.' : undefined;
  if (message === lockedMessage || message.startsWith('Belongs to ')) return new OpError('locked', message, field);
  if (message.startsWith('A folder called ')) return new OpError('duplicate-title', message, field);
  return new OpError('invalid', message, field);
}

/** The shown title of a record: a note's body title, else its title. */
function shownTitle(rec: Rec): string {
  return rec.type === 'item' ? bodyTitle(rec) : rec.title ?? '';
}

/** A `dir` for a folder titled `title` under `parent`, unique among that tree's sibling folders. */
export function uniqueDir(
  state: WorkspaceState, parent: string | null, tree: FolderTree, title: string, exceptId?: string,
  alsoTaken: ReadonlySet<string> = new Set(),
): string {
  const taken = new Set(alsoTaken);
  for (const rec of children(state, parent)) {
    if (rec.type === 'folder' && rec.tree === tree && rec.id !== exceptId) taken.add(rec.dir);
  }
  const base = slugify(title);
  if (!taken.has(base)) return base;
  for (let n = 2; ; n++) if (!taken.has(`${base}-${n}`)) return `${base}-${n}`;
}

function notesRoot(state: WorkspaceState): FolderRec | undefined {
  const inbox = folderByRole(state, 'inbox');
  return inbox?.tree === 'notes' ? inbox : undefined;
}

// ---------------------------------------------------------------- folder.create

export const folderCreate = defineOp<FolderRec>({
  name: 'folder.create', label: 'New folder', mode: 'offline', undoable: true, bulk: false, ids: ['id'],
  check(ctx, args) {
    const tree = args.tree;
    if (tree !== 'notes' && tree !== 'wiki') throw new OpError('invalid', 'Pick Notes or Wiki', 'tree');
    const id = argId(args);
    if (!FOLDER_ID.test(id)) throw new OpError('invalid', 'Bad folder id', 'id');
    let parent: string | null = typeof args.parent === 'string' && args.parent ? args.parent : null;
    if (parent === null && tree === 'notes') parent = notesRoot(ctx.state)?.id ?? null;
    if (parent !== null) {
      const folder = folderOf(ctx.state, parent);
      if (!folder) throw new OpError('not-found', 'Folder not found.', 'parent');
      if (folder.tree !== tree) {
        throw new OpError('invalid', tree === 'notes' ? 'Folders stay in Notes.' : 'Folders stay in Wiki.', 'parent');
      }
    }
    const title = cleanName(typeof args.title === 'string' ? args.title : '');
    const refused = nameCheck(ctx.state, parent, title, undefined, tree);
    if (refused) throw ruleError(ctx.state, refused, undefined, 'title');
    return {
      id, type: 'folder', slug: idRest(id), title, tree, parent, dir: uniqueDir(ctx.state, parent, tree, title), locked: false,
    } as FolderRec;
  },
  exec(ctx, folder) {
    ctx.create(folder);
    ctx.log('created', folder.id, `Created folder ${folder.title}`);
    return { toast: { text: `Created folder ${folder.title}`, undo: true }, nav: route(folder) };
  },
});

// ---------------------------------------------------------------- folder.rename

export const folderRename = defineOp<{ folder: FolderRec; title: string; dir: string }>({
  name: 'folder.rename', label: 'Rename', mode: 'online', undoable: true, bulk: false, ids: [],
  check(ctx, args) {
    const id = argId(args);
    const refused = renameCheck(ctx.state, id);
    if (refused) throw ruleError(ctx.state, refused, id, 'title');
    const folder = folderOf(ctx.state, id)!;
    const title = cleanName(typeof args.title === 'string' ? args.title : '');
    if (title === folder.title) return NOTHING;
    const taken = nameCheck(ctx.state, folder.parent, title, folder.id, folder.tree);
    if (taken) throw ruleError(ctx.state, taken, id, 'title');
    return { folder, title, dir: uniqueDir(ctx.state, folder.parent, folder.tree, title, folder.id) };
  },
  exec(ctx, { folder, title, dir }) {
    ctx.patch(folder.id, { title, dir });
    ctx.log('renamed', folder.id, `Renamed folder ${folder.title ?? ''} to ${title}`);
    return { toast: { text: `Renamed to ${title}`, undo: true } };
  },
});

// ---------------------------------------------------------------- folder.delete

export interface FolderDeletePlan {
  folder: FolderRec;
  /** Where the direct sub-folders go (null: the tree's root level). */
  folderDestination: string | null;
  /** Where the direct pages and notes go; none when there is nowhere. */
  pageDestination: string | undefined;
  folders: FolderRec[];
  pages: Rec[];
  /** The question that confirms the delete. */
  text: string;
}

function plural(n: number, one: string, many: string): string {
  return `${n} ${n === 1 ? one : many}`;
}

/** What deleting a folder does with its contents, and the question that says so. */
export function folderDeletePlan(state: WorkspaceState, folder: FolderRec): FolderDeletePlan {
  const treeName = folder.tree === 'notes' ? 'Notes' : 'Wiki';
  const parent = folderOf(state, folder.parent);
  const folders: FolderRec[] = [];
  const pages: Rec[] = [];
  for (const rec of children(state, folder.id)) {
    if (rec.type === 'folder') folders.push(rec);
    else pages.push(rec);
  }
  let fallback: FolderRec | undefined;
  if (!parent) {
    const role = folder.tree === 'notes' ? 'inbox' : 'topics';
    fallback = [...state.recs.values()].find(
      (r): r is FolderRec => r.type === 'folder' && r.tree === folder.tree && r.role === role && r.id !== folder.id,
    );
    fallback ??= children(state, null)
      .filter((r): r is FolderRec => r.type === 'folder' && r.tree === folder.tree && r.id !== folder.id && !r.locked)
      .sort((a, b) => compareText(a.title ?? '', b.title ?? ''))[0];
  }
  const pageDestination = parent?.id ?? fallback?.id;
  const parentLabel = parent ? parent.title || parent.dir : undefined;
  const pagesLabel = parentLabel ?? (fallback ? `${treeName} › ${fallback.title || fallback.dir}` : treeName);
  const foldersLabel = parentLabel ?? treeName;
  const name = folder.title ?? folder.dir;
  const pageCount = pages.length > 0
    ? plural(pages.length, folder.tree === 'notes' ? 'note' : 'page', folder.tree === 'notes' ? 'notes' : 'pages')
    : '';
  const folderCount = folders.length > 0 ? plural(folders.length, 'folder', 'folders') : '';
  let text: string;
  if (!pageCount && !folderCount) text = `Delete ${name}?`;
  else if (!pageCount || !folderCount || pagesLabel === foldersLabel) {
    const moving = [pageCount, folderCount].filter(Boolean).join(' and ');
    const verb = pages.length + folders.length === 1 ? 'moves' : 'move';
    text = `Delete ${name}? Its ${moving} ${verb} to ${pageCount ? pagesLabel : foldersLabel}.`;
  } else {
    const verb = pages.length === 1 ? 'moves' : 'move';
    text = `Delete ${name}? Its ${pageCount} ${verb} to ${pagesLabel} and its ${folderCount} to ${foldersLabel}.`;
  }
  return { folder, folderDestination: parent?.id ?? null, pageDestination, folders, pages, text };
}

/** Moves a page or note into a folder without touching its edit stamp. */
function moveMember(ctx: { patch: (id: string, fields: Record<string, unknown>, stamp?: boolean) => unknown }, rec: Rec, folder: string): void {
  if (rec.type === 'item') ctx.patch(rec.id, { body: { ...(rec as ItemRec).body!, folder } }, false);
  else ctx.patch(rec.id, { folder }, false);
}

export const folderDelete = defineOp<FolderDeletePlan & { dirs: string[] }>({
  name: 'folder.delete', label: 'Delete folder', mode: 'online', undoable: true, bulk: false, ids: [],
  check(ctx, args) {
    const id = argId(args);
    const refused = deleteCheck(ctx.state, id);
    if (refused) throw ruleError(ctx.state, refused, id, 'id');
    const plan = folderDeletePlan(ctx.state, folderOf(ctx.state, id)!);
    if (plan.pages.length > 0 && !plan.pageDestination) throw new OpError('invalid', 'No folder to move the pages to');
    // Sub-folders need names of their own among their new siblings, and among each other.
    const given = new Set<string>();
    const dirs = plan.folders.map((sub) => {
      const dir = uniqueDir(ctx.state, plan.folderDestination, sub.tree, sub.title ?? sub.dir, sub.id, given);
      given.add(dir);
      return dir;
    });
    return { ...plan, dirs };
  },
  exec(ctx, { folder, folderDestination, pageDestination, folders, pages, text, dirs }) {
    folders.forEach((sub, i) => ctx.patch(sub.id, { parent: folderDestination, dir: dirs[i] }));
    for (const page of pages) moveMember(ctx, page, pageDestination!);
    ctx.remove(folder.id);
    const title = folder.title ?? folder.dir;
    const empty = folders.length === 0 && pages.length === 0;
    ctx.log('deleted', folder.id, empty ? `Deleted folder ${title}` : text.replace('?', '.'));
    const parent = folderDestination ? ctx.get(folderDestination) : undefined;
    return { toast: { text: `Deleted folder ${title}`, undo: true }, nav: parent ? route(parent) : `#/${folder.tree}` };
  },
});

// ---------------------------------------------------------------- page.move

interface MoveStep {
  rec: Rec;
  dir?: string;
}

function idsOf(args: Args): unknown[] {
  if (Array.isArray(args.ids)) return args.ids;
  if (typeof args.ids === 'string') return [args.ids];
  if (typeof args.id === 'string') return [args.id];
  return [];
}

export const pageMove = defineOp<{ target: FolderRec; steps: MoveStep[] }>({
  name: 'page.move', label: 'Move', mode: 'online', undoable: true, bulk: false, ids: [],
  check(ctx: ReadContext, args) {
    const target = folderOf(ctx.state, ctx.resolveId(argId(args, 'folder')));
    if (!target) throw new OpError('not-found', 'Folder not found.', 'folder');
    const ids = idsOf(args);
    if (ids.length === 0) throw new OpError('invalid', 'Nothing to move', 'ids');
    const steps: MoveStep[] = [];
    const seen = new Set<string>();
    const given = new Set<string>();
    for (const raw of ids) {
      const rec = typeof raw === 'string' ? ctx.get(ctx.resolveId(raw)) : undefined;
      if (!rec) throw new OpError('not-found', 'Record not found', 'ids');
      if (seen.has(rec.id) || memberFolder(rec) === target.id) continue;
      seen.add(rec.id);
      if (rec.type === 'folder') {
        const refused = folderMoveCheck(ctx.state, rec.id, target.id);
        if (refused) throw ruleError(ctx.state, refused, rec.id, 'folder');
        const dir = uniqueDir(ctx.state, target.id, rec.tree, rec.title ?? rec.dir, rec.id, given);
        given.add(dir);
        steps.push({ rec, dir });
        continue;
      }
      if (!isPageOrNote(rec)) throw new OpError('invalid', 'Only pages and folders move between folders', 'ids');
      const refused = pageMoveCheck(ctx.state, rec.type === 'item' ? 'note' : rec.type, target.id);
      if (refused) throw ruleError(ctx.state, refused, target.id, 'folder');
      steps.push({ rec });
    }
    return steps.length > 0 ? { target, steps } : NOTHING;
  },
  exec(ctx, { target, steps }) {
    const where = target.title || target.dir;
    for (const { rec, dir } of steps) {
      if (rec.type === 'folder') ctx.patch(rec.id, { parent: target.id, dir });
      else moveMember(ctx, rec, target.id);
      ctx.log('moved', rec.id, `Moved ${shownTitle(rec)} to ${where}`);
    }
    const text = steps.length === 1 ? `Moved ${shownTitle(steps[0]!.rec)} to ${where}` : `Moved ${steps.length} pages to ${where}`;
    return { toast: { text, undo: true } };
  },
});
