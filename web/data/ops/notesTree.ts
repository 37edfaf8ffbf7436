// Arranging the notes tree: placing a note or folder in a folder's custom
// order, and acting on a multi-selection of the sidebar.

import { isPageOrNote } from '../model/pages';
import { bodyTitle, folderPath } from '../model/workspace';
import type { FolderRec, Rec } from '../types';
import {
  childrenInCustomOrder, folderMoveCheck, folderRuleError, memberFolder, pageMoveCheck,
} from './folderRules';
import { argId, defineOp, NOTHING, OpError, type ReadContext } from './types';

function isNote(rec: Rec): boolean {
  return rec.type === 'item' && isPageOrNote(rec);
}

function shownTitle(rec: Rec): string {
  return rec.type === 'item' ? bodyTitle(rec) : rec.title ?? '';
}

function optionalId(value: unknown): string | undefined {
  return typeof value === 'string' ? value : undefined;
}

function sameOrder(ids: readonly string[], recs: readonly Rec[]): boolean {
  return ids.length === recs.length && ids.every((id, i) => recs[i]!.id === id);
}

interface PlacePlan {
  rec: Rec;
  destination: FolderRec;
  from: string | null;
  order: string[];
}

export const kestoTreePlace = defineOp<PlacePlan>({
  name: 'kesto.tree.place',
  label: 'Reorganize',
  mode: 'offline',
  undoable: true,
  bulk: false,
  ids: [],
  check(ctx, args) {
    const rec = ctx.get(argId(args));
    const destination = ctx.get(argId(args, 'folder'));
    if (!rec || !destination || destination.type !== 'folder' || destination.tree !== 'notes' || destination.archived) {
      throw new OpError('invalid', 'Pick a Notes folder', 'folder');
    }
    const { state } = ctx;
    let refused: string | undefined;
    if (rec.type === 'folder') refused = folderMoveCheck(state, rec.id, destination.id);
    else if (isNote(rec)) refused = pageMoveCheck(state, 'note', destination.id);
    else refused = 'Only notes and folders can move';
    // Re-ordering inside the folder a record is already in is what placement is for.
    if (refused && refused !== 'Already here.') throw folderRuleError(state, refused, rec.id);
    const before = optionalId(args.before);
    const after = optionalId(args.after);
    if (rec.archived || (before !== undefined && after !== undefined)) throw new OpError('invalid', 'Invalid placement');
    const siblings = childrenInCustomOrder(state, destination.id).map((r) => r.id).filter((id) => id !== rec.id);
    const anchor = before ?? after;
    let index = anchor === undefined ? siblings.length : siblings.indexOf(anchor);
    if (index < 0) throw new OpError('conflict', 'The destination changed. Try dragging again.');
    if (after !== undefined) index += 1;
    const order = [...siblings.slice(0, index), rec.id, ...siblings.slice(index)];
    const from = memberFolder(rec);
    // Dropping a row where it already stands would only add an empty undo entry and a save.
    if (from === destination.id && sameOrder(order, childrenInCustomOrder(state, destination.id))) return NOTHING;
    return { rec, destination, from, order };
  },
  exec(ctx, { rec, destination, from, order }) {
    if (from !== destination.id) {
      ctx.nested('page.move', { ids: [rec.id], folder: destination.id });
      const old = from ? ctx.get(from) : undefined;
      if (old?.type === 'folder' && old.kestoOrder?.includes(rec.id)) {
        ctx.patch(old.id, { kestoOrder: old.kestoOrder.filter((id) => id !== rec.id) }, false);
      }
    }
    ctx.patch(destination.id, { kestoOrder: order }, false);
    const title = shownTitle(rec) || 'item';
    ctx.log('moved', rec.id, `Placed ${title} in ${destination.title || 'Vault'}`);
    return { toast: { text: `Reorganized ${title}`, undo: true, name: title } };
  },
});

// ---------------------------------------------------------------- the sidebar selection

type BulkAction = 'archive' | 'delete' | 'move';
const VERBS: Readonly<Record<BulkAction, string>> = { archive: 'Archived', delete: 'Deleted', move: 'Moved' };

interface BulkPlan {
  action: BulkAction;
  records: Rec[];
  folder: string;
}

function selection(ctx: ReadContext, ids: unknown, action: unknown): { records: Rec[]; action: BulkAction } {
  if (!Array.isArray(ids) || ids.length < 1 || ids.length > 1000 || !(action === 'archive' || action === 'delete' || action === 'move')) {
    throw new OpError('invalid', 'Select between 1 and 1000 entries', 'ids');
  }
  const records = new Map<string, Rec>();
  for (const id of ids) {
    const rec = typeof id === 'string' ? ctx.get(ctx.resolveId(id)) : undefined;
    if (rec?.type === 'folder') {
      if (rec.tree !== 'notes') throw new OpError('invalid', 'Only Notes folders can be selected', 'ids');
      if (action === 'archive') throw new OpError('invalid', 'Select notes without folders to archive', 'ids');
    } else if (!rec || !isPageOrNote(rec)) {
      throw new OpError('invalid', 'Only notes and folders can be selected', 'ids');
    }
    // An id given twice (or an alias of a selected record) counts once.
    records.set(rec.id, rec);
  }
  return { records: [...records.values()], action };
}

export const notesSidebarBulk = defineOp<BulkPlan>({
  name: 'notes.sidebar.bulk',
  label: 'Update sidebar selection',
  mode: 'offline',
  undoable: true,
  bulk: false,
  ids: [],
  check(ctx, args) {
    const { records, action } = selection(ctx, args.ids, args.action);
    return { action, records, folder: argId(args, 'folder') };
  },
  exec(ctx, { action, records, folder }) {
    if (action === 'move') {
      // A record inside a selected folder moves with that folder.
      const selected = new Set(records.map((r) => r.id));
      const top = records.filter((rec) => {
        const parent = memberFolder(rec);
        return !parent || !folderPath(ctx.state, parent).some((f) => selected.has(f.id));
      });
      ctx.nested('page.move', { ids: top.map((r) => r.id), folder });
    } else {
      for (const rec of records) {
        // A record that an earlier step already removed needs nothing more.
        if (!ctx.get(rec.id)) continue;
        if (action === 'archive') ctx.nested('page.archive', { id: rec.id });
        else if (rec.type === 'folder') ctx.nested('folder.delete', { id: rec.id });
        else ctx.nested('delete', { id: rec.id });
      }
    }
    return { toast: { text: `${VERBS[action]} ${records.length} selected items`, undo: true } };
  },
});
