// What the tree's rows, menus, keys and drags do: each flushes unsaved note
// text first, then dispatches one operation; refusals come back as messages.

import { deleteInWindow } from '../../contacts/deleteContacts';
import { confirm } from '../../core/overlays/confirm';
import { openPicker } from '../../core/overlays/pickers/store';
import { toast } from '../../core/overlays/toasts';
import { router } from '../../core/router';
import { flush } from '../../core/workspace/data';
import { clock } from '../../data/clock';
import { route } from '../../data/model/naming';
import { folderDeletePlan } from '../../data/ops/folders';
import { renameCheck } from '../../data/ops/folderRules';
import type { Args } from '../../data/ops/types';
import { workspace } from '../../data/pipeline';
import { appState } from '../../data/state/app';
import type { OpResult } from '../../data/ops/types';
import type { WorkspaceState } from '../../data/types';
import { untitledName } from './arrange';
import { rowTitle } from './rows';

export type Outcome = { ok: true; result: OpResult } | { ok: false; message: string; hint?: string };

const current = (): WorkspaceState => appState.state.peek();

/** Runs one operation after the drafts are saved; a refusal is returned, not shown. */
export async function run(op: string, args: Args, options: { nav?: boolean } = {}): Promise<Outcome> {
  try {
    await flush();
  } catch (error) {
    return { ok: false, message: error instanceof Error ? error.message : String(error) };
  }
  let message = '';
  let hint: string | undefined;
  const onError = (error: { message: string; hint?: string | undefined }) => {
    message = error.message;
    hint = error.hint;
  };
  const result = await workspace.dispatch(op, args, { ...options, onError });
  if (result) return { ok: true, result };
  return { ok: false, message: message || 'Could not update the tree', ...(hint ? { hint } : {}) };
}

/** Runs one operation and shows a refusal as an error toast. */
export async function runOrToast(op: string, args: Args, options: { nav?: boolean } = {}): Promise<boolean> {
  const outcome = await run(op, args, options);
  if (!outcome.ok) toast(outcome.message, { tone: 'error' });
  return outcome.ok;
}

export const createFolder = (parent: string, title: string) => run('folder.create', { tree: 'notes', parent, title });
export const renameFolder = (id: string, title: string) => run('folder.rename', { id, title });
export const place = (args: Args) => run('kesto.tree.place', args);

/** A new note titled "Untitled" (or the next free number) in the folder, opened at once. */
export const createNote = (folder: string) =>
  runOrToast('page.create', { type: 'note', title: untitledName(current()), folder }, { nav: true });

/** Opens the day's daily note, creating it first when the day has none. */
export const openDailyNote = (date: string = clock.today()) => runOrToast('note.daily', { date }, { nav: true });

/** Renames a note through the rename dialog, asking again with the refusal until it is taken or cancelled. */
export async function renameNote(id: string): Promise<void> {
  const rec = current().recs.get(id);
  if (!rec) return;
  let value = rowTitle(rec);
  let text: string | undefined;
  for (;;) {
    const answer = await confirm({
      title: 'Rename', ...(text ? { text } : {}), input: { label: 'Entry name', value, required: true }, confirm: 'Save name',
    });
    if (!answer.ok) return;
    value = answer.value;
    const outcome = await run('page.rename', { id, title: value });
    if (outcome.ok) return;
    text = outcome.message;
  }
}

/** The rename check's refusal for a folder, shown as a toast; undefined when renaming may start. */
export function folderRenameRefusal(id: string): string | undefined {
  return renameCheck(current(), id);
}

/** The folder picker for moving records; one record moves with `page.move`, several as the selection. */
export function moveWithPicker(ids: readonly string[], anchor?: HTMLElement, onDone?: () => void, selection = false): void {
  const s = current();
  const only = ids.length === 1 && !selection ? s.recs.get(ids[0]!) : undefined;
  const label = only ? `Move “${rowTitle(only)}” to…` : 'Move selected items';
  openPicker({
    kind: 'folder',
    ids: [...ids],
    label,
    ...(anchor ? { anchor } : {}),
    onpick: (folder: string) => {
      const call = only ? run('page.move', { ids: [...ids], folder }) : run('notes.sidebar.bulk', { ids: [...ids], action: 'move', folder });
      void call.then((outcome) => {
        if (!outcome.ok) toast(outcome.message, { tone: 'error' });
        onDone?.();
      });
    },
  });
}

/** Deletes a folder: an empty one at once, else after the plan's question; follows the view out of it. */
export async function deleteFolder(id: string): Promise<boolean> {
  const s = current();
  const folder = s.recs.get(id);
  if (folder?.type !== 'folder') return false;
  const plan = folderDeletePlan(s, folder);
  if (plan.pages.length + plan.folders.length > 0) {
    const cut = plan.text.indexOf('?') + 1;
    const answer = await confirm({
      title: plan.text.slice(0, cut),
      text: plan.text.slice(cut).trim(),
      text2: 'Nothing is deleted except the folder.',
      confirm: 'Delete folder',
      danger: true,
    });
    if (!answer.ok) return false;
  }
  const shown = router.loc.peek().path.includes(`/f/${folder.slug}`);
  const outcome = await run('folder.delete', { id });
  if (!outcome.ok) {
    toast(outcome.message, { tone: 'error' });
    return false;
  }
  if (shown && outcome.result.nav) router.go(outcome.result.nav);
  return true;
}

/** Deletes a note through the contacts' delete flow (it offers "Archive instead"). */
export const deleteNote = (id: string) => deleteInWindow([id]);

/** Writes the record's address to the clipboard; a refused clipboard stays silent. */
export async function copyLink(id: string): Promise<void> {
  const address = `${location.origin}${location.pathname}${route(current().recs.get(id), current())}`;
  try {
    await navigator.clipboard.writeText(address);
    toast('Copied link');
  } catch {
    // The clipboard may be refused; there is nothing useful to say.
  }
}
