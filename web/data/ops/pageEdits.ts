// Deleting records, the relation fields of pages, and page and note texts.

import { deletability } from '../model/deletability';
import { recordKind } from '../model/kinds';
import { title as titleOf } from '../model/naming';
import { routes } from '../model/routes';
import { isPageOrNote } from '../model/pages';
import { children, recordsOfType } from '../model/workspace';
import { fieldsOf } from '../records/fields';
import type { FolderRec, ItemRec, Rec } from '../types';
import { uniqueDir } from './folders';
import { fieldOf, kindOf, pageTitleOf } from './pageRules';
import { argId, defineOp, NOTHING, OpError, type OpContext, type ReadContext } from './types';

/** The longest text a page or note may be given. */
const MAX_BODY_SET = 1_048_576;

// ---------------------------------------------------------------- delete

interface Moved {
  rec: Rec;
  fields: Record<string, unknown>;
}

interface DeletePlan {
  rec: Rec;
  title: string;
  /** Folders bound to the record: removed (their contents moved up) or unbound. */
  bound: FolderRec[];
  removeBound: boolean;
  moved: Moved[];
}

// Moves a folder's contents to its parent: sub-folders with a `dir` of their
// own there, notes and pages without touching their edit stamp.
function contentsMoved(ctx: ReadContext, folder: FolderRec, parent: string): Moved[] {
  const given = new Set<string>();
  const moved: Moved[] = [];
  for (const rec of children(ctx.state, folder.id)) {
    if (rec.type === 'folder') {
      const dir = uniqueDir(ctx.state, parent, rec.tree, rec.title ?? rec.dir, rec.id, given);
      given.add(dir);
      moved.push({ rec, fields: { parent, dir } });
    } else if (rec.type === 'item') {
      moved.push({ rec, fields: { body: { ...(rec as ItemRec).body!, folder: parent } } });
    } else {
      moved.push({ rec, fields: { folder: parent } });
    }
  }
  return moved;
}

export const recordDelete = defineOp<DeletePlan>({
  name: 'delete', label: 'Delete', mode: 'online', undoable: true, bulk: true, ids: [],
  check(ctx, args) {
    const rec = ctx.must(argId(args));
    if (rec.type === 'folder') throw new OpError('invalid', 'Use folder.delete for folders');
    const reason = deletability(rec, ctx.state);
    if (reason) throw new OpError('forbidden', reason);
    const bound = recordsOfType(ctx.state, 'folder').filter((folder) => folder.bind === rec.id);
    // A bound folder at the root has nowhere to hand its contents to; it is only unbound.
    const removeBound = args.notes === 'move' && bound.every((folder) => folder.parent !== null);
    const moved = removeBound ? bound.flatMap((folder) => contentsMoved(ctx, folder, folder.parent!)) : [];
    return { rec, title: titleOf(rec, ctx.state), bound, removeBound, moved };
  },
  exec(ctx, { rec, title, bound, removeBound, moved }) {
    for (const { rec: child, fields } of moved) ctx.patch(child.id, fields, child.type === 'folder');
    for (const folder of bound) {
      if (removeBound) ctx.remove(folder.id);
      else ctx.patch(folder.id, { bind: undefined });
    }
    ctx.remove(rec.id);
    ctx.log('deleted', rec.id, `Deleted ${title}`);
    const note = rec.type === 'item' && kindOf(rec) === 'note';
    const nav = note ? routes.notes() : rec.type === 'person' || rec.type === 'org' ? routes.people() : undefined;
    const toast = { text: `Deleted ${title}`, undo: true };
    return nav ? { toast, nav } : { toast };
  },
});

// ---------------------------------------------------------------- link, unlink

interface RelationPlan {
  rec: Rec;
  key: string;
  value: unknown;
  text: string;
  verb: 'linked' | 'unlinked';
}

function relationField(rec: Rec, rel: unknown) {
  const field = typeof rel === 'string' ? fieldOf(rec, rel) : undefined;
  if (!field || field.kind !== 'relation') {
    throw new OpError('invalid', `${String(rel)} is not a relation of ${kindOf(rec)}`, 'rel');
  }
  return field;
}

const listOf = (value: unknown): string[] =>
  Array.isArray(value) ? value.filter((entry): entry is string => typeof entry === 'string') : typeof value === 'string' ? [value] : [];

export const relationLink = defineOp<RelationPlan>({
  name: 'link', label: 'Link', mode: 'offline', undoable: true, bulk: false, ids: [],
  check(ctx, args) {
    const rec = ctx.must(argId(args, 'from'));
    const field = relationField(rec, args.rel);
    const target = typeof args.to === 'string' ? ctx.get(args.to) : undefined;
    if (!target) throw new OpError('invalid', 'Linked record not found', 'to');
    const allowed = field.to ?? [];
    if (!allowed.includes(target.type) && !allowed.includes(kindOf(target))) {
      const label = recordKind(kindOf(target))?.label ?? target.type;
      throw new OpError('invalid', `${label} can't be linked as ${field.label}`, 'to');
    }
    const current = fieldsOf(rec)[field.key];
    let value: unknown;
    if (field.many) {
      const list = listOf(current);
      if (list.includes(target.id)) return NOTHING;
      value = [...list, target.id];
    } else {
      if (current === target.id) return NOTHING;
      value = target.id;
    }
    const text = `Linked ${field.label.toLowerCase()} ${titleOf(target, ctx.state)}`;
    return { rec, key: field.key, value, text, verb: 'linked' };
  },
  exec: applyRelation,
});

export const relationUnlink = defineOp<RelationPlan>({
  name: 'unlink', label: 'Unlink', mode: 'offline', undoable: true, bulk: false, ids: [],
  check(ctx, args) {
    const rec = ctx.must(argId(args, 'from'));
    const field = relationField(rec, args.rel);
    const current = fieldsOf(rec)[field.key];
    let value: unknown;
    if (field.many) {
      const list = listOf(current);
      const next = args.to === undefined || args.to === null ? [] : list.filter((id) => id !== args.to);
      if (next.length === list.length) return NOTHING;
      value = next.length ? next : undefined;
    } else {
      if (current === undefined || current === null) return NOTHING;
      value = undefined;
    }
    return { rec, key: field.key, value, text: `Removed ${field.label.toLowerCase()}`, verb: 'unlinked' };
  },
  exec: applyRelation,
});

function applyRelation(ctx: OpContext, { rec, key, value, text, verb }: RelationPlan): void {
  ctx.patch(rec.id, { [key]: value });
  ctx.log(verb, rec.id, text);
}

// ---------------------------------------------------------------- body.set

export const bodySet = defineOp<{ rec: Rec; body: string }>({
  name: 'body.set', label: 'Edit', mode: 'offline', undoable: true, bulk: false, ids: [],
  check(ctx, args) {
    const rec = ctx.must(argId(args));
    if (!isPageOrNote(rec)) throw new OpError('invalid', 'Only pages have a body');
    if (typeof args.body !== 'string') throw new OpError('invalid', 'Write the text of the page', 'body');
    if (args.body.length > MAX_BODY_SET) throw new OpError('invalid', 'A page is limited to 1 MB', 'body');
    return ctx.body(rec.id) === args.body ? NOTHING : { rec, body: args.body };
  },
  exec(ctx, { rec, body }) {
    ctx.setBody(rec.id, body);
    ctx.patch(rec.id, { updated: ctx.now, updatedBy: ctx.who });
    ctx.log('edited', rec.id, `Edited ${pageTitleOf(rec) || titleOf(rec, ctx.state)}`);
  },
});
