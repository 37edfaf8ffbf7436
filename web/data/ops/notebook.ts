// Notebook operations: attachments, templates, saved views and bookmarks.
//
// The resources live beside the records, not in the workspace state, so the
// operations themselves change at most one record (an attachment stamps its
// note); the write pipeline then applies the call to a copy of the resources
// with `applyNotebookCall` and stores the result in the same write.

import { isPageOrNote } from '../model/pages';
import { base64Size, checkAttachment, PHOTO_DATA_URL_PREFIX, PHOTO_NAME, photoId, type Attachment } from '../notebook/attachments';
import type { Bookmark } from '../notebook/bookmarks';
import { checkNotebook, readNotebook, type Notebook } from '../notebook/check';
import { checkTemplate, type Template } from '../notebook/templates';
import { checkView, type SavedView } from '../notebook/views';
import { isObject } from '../objects';
import type { OpCall, WorkspaceState } from '../types';
import { batchBookmarks, changeBookmarks, type BookmarkWorld } from './notebookBookmarks';
import { argId, defineOp, NOTHING, OpError, type AnyOpDef, type Args } from './types';

const LABEL = 'Update notebook';

function notebookOp(name: string): AnyOpDef {
  return defineOp({
    name, label: LABEL, mode: 'offline', undoable: false, bulk: false, ids: [],
    check: () => NOTHING,
    exec: () => undefined,
  });
}

function assetOp(name: string): AnyOpDef {
  return defineOp<{ id: string }>({
    name, label: LABEL, mode: 'offline', undoable: false, bulk: false, ids: [],
    check(ctx, args) {
      const note = ctx.get(argId(args));
      if (!note || !isPageOrNote(note)) throw new OpError('invalid', 'Note not found', 'id');
      return { id: note.id };
    },
    exec(ctx, { id }) {
      ctx.patch(id, { updated: ctx.now, updatedBy: ctx.who });
      ctx.log('updated', id, 'Updated attachments');
    },
  });
}

export const kestoAssetPut = assetOp('kesto.asset.put');
export const kestoAssetRemove = assetOp('kesto.asset.remove');
export const kestoTemplatePut = notebookOp('kesto.template.put');
export const kestoTemplateRemove = notebookOp('kesto.template.remove');
export const kestoViewPut = notebookOp('kesto.view.put');
export const kestoViewRemove = notebookOp('kesto.view.remove');
export const kestoBookmarkChange = notebookOp('kesto.bookmark.change');
export const kestoBookmarkBatch = notebookOp('kesto.bookmark.batch');

// ---------------------------------------------------------------- templates from notes

const MAX_TEMPLATE_NAME = 100;

/** Cuts a text to at most `max` UTF-16 units without splitting a character. */
function cutUnits(text: string, max: number): string {
  if (text.length <= max) return text;
  const end = /[\uD800-\uDBFF]/.test(text[max - 1] ?? '') ? max - 1 : max;
  return text.slice(0, end);
}

/**
 * The name a note is saved as a template under: the typed name, else the
 * note's title, else "Template" — cut to the 100 characters a template name
 * may have, since a note title can be twice as long.
 */
export function templateName(typed: string, noteTitle: string): string {
  const name = typed.trim() || noteTitle.trim() || 'Template';
  return cutUnits(name, MAX_TEMPLATE_NAME).trim();
}

// ---------------------------------------------------------------- applying a call to the resources

function fail(message: string, code: 'invalid' | 'conflict' = 'invalid'): never {
  throw new OpError(code, message);
}

/** Replaces the entry with the same id in place, or appends it. */
function putById<T extends { id: string }>(list: readonly T[], entry: T): T[] {
  return list.some((e) => e.id === entry.id) ? list.map((e) => (e.id === entry.id ? entry : e)) : [...list, entry];
}

const PHOTO_CONFLICT = 'This photo changed in another window. Your draft is still here.';

function applyAsset(list: readonly Attachment[], op: string, args: Args, state: WorkspaceState): Attachment[] {
  const noteId = argId(args);
  const note = state.recs.get(noteId);
  if (!note || !isPageOrNote(note)) fail('Note not found');
  const put = op === 'kesto.asset.put';
  const asset = put ? args.asset : undefined;
  const assetId = put ? (isObject(asset) ? asset.id : undefined) : args.assetId;
  const stored = list.find((a) => a.id === assetId);
  if (args.base !== undefined) {
    const current = stored && stored.note === noteId ? stored.data : null;
    if (current !== args.base) fail(PHOTO_CONFLICT, 'conflict');
  }
  if (!put) {
    if (!stored || stored.note !== noteId) fail('Attachment not found');
    return list.filter((a) => a !== stored);
  }
  const problem = checkAttachment(asset);
  if (problem) fail(problem);
  const attachment = asset as Attachment;
  if (attachment.note !== noteId || (stored && stored.note !== noteId)) fail('Attachment belongs to another note');
  // A replaced attachment moves to the end, like a new one.
  return [...list.filter((a) => a !== stored), attachment];
}

function photoAttachment(noteId: string, photo: string, at: string): Attachment {
  const data = photo.slice(PHOTO_DATA_URL_PREFIX.length);
  const size = base64Size(data);
  if (size < 1) fail('Choose a valid profile photo');
  return { id: photoId(noteId), note: noteId, name: PHOTO_NAME, mime: 'image/jpeg', data, size, added: at };
}

export interface NotebookCall {
  op: string;
  args: Args;
  /** The call's date-time. */
  at: string;
}

/**
 * The resources after a call: a notebook operation's change, or the photo
 * of a contact created with one; any other call leaves them as they are
 * (the same object). `world.state` is the workspace after the call's own
 * record changes. Raises OpError with the rule's message; the whole result
 * is checked before it is returned.
 */
export function applyNotebookCall(
  stored: Partial<Notebook> | undefined,
  call: NotebookCall,
  world: BookmarkWorld,
): Partial<Notebook> | undefined {
  const notebook = readNotebook(stored);
  const { op, args } = call;
  let next: Notebook;
  switch (op) {
    case 'kesto.asset.put':
    case 'kesto.asset.remove':
      next = { ...notebook, attachments: applyAsset(notebook.attachments, op, args, world.state) };
      break;
    case 'kesto.template.put': {
      const problem = checkTemplate(args.template);
      if (problem) fail(problem);
      next = { ...notebook, templates: putById(notebook.templates, args.template as Template) };
      break;
    }
    case 'kesto.template.remove':
      next = { ...notebook, templates: notebook.templates.filter((t) => t.id !== args.id) };
      break;
    case 'kesto.view.put': {
      const problem = checkView(args.view);
      if (problem) fail(problem);
      next = { ...notebook, views: putById(notebook.views, args.view as SavedView) };
      break;
    }
    case 'kesto.view.remove':
      next = { ...notebook, views: notebook.views.filter((v) => v.id !== args.id) };
      break;
    case 'kesto.bookmark.change':
      next = { ...notebook, bookmarks: changeBookmarks(notebook.bookmarks ?? [], args, world) };
      break;
    case 'kesto.bookmark.batch':
      next = { ...notebook, bookmarks: batchBookmarks(notebook.bookmarks ?? [], args) };
      break;
    case 'product.record.create':
      if (typeof args.photo !== 'string') return stored;
      next = {
        ...notebook,
        attachments: putById(notebook.attachments, photoAttachment(argId(args), args.photo, call.at)),
      };
      break;
    default:
      if (op.startsWith('kesto.') && op !== 'kesto.tree.place') fail('Unknown notebook operation');
      return stored;
  }
  const problem = checkNotebook(next);
  if (problem) fail(problem);
  return next;
}

/** The write pipeline's notebook hook: the resources after a committed call. */
export function updateNotebook(
  notebook: Record<string, unknown> | undefined,
  commit: { call: OpCall; state: WorkspaceState },
): Record<string, unknown> | undefined {
  return applyNotebookCall(notebook as Partial<Notebook> | undefined, commit.call, { state: commit.state });
}

export type { Bookmark, BookmarkWorld };
