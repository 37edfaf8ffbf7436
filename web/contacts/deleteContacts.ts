// Deleting contacts, from the contact panel's menu or the overview's selection:
// the record page's delete flow (a reason stops it, links are named in the
// question, "Archive instead" is offered, the result toast carries Undo).

import { confirm, type ConfirmAnswer, type ConfirmRequest } from '../core/overlays/confirm';
import { toast } from '../core/overlays/toasts';
import { router } from '../core/router';
import { deletability, impactOf, workspace } from '../data';
import { appState } from '../data/state/app';
import { route } from '../data/model/naming';
import type { Args, WorkspaceState } from '../data';
import { contactTitle } from './listing';
import type { Outcome } from './ports';

export interface DeletePorts {
  state(): WorkspaceState;
  /** Saves every unsaved draft first; rejects with the message to show. */
  flushBefore(): Promise<void>;
  confirm(request: ConfirmRequest): Promise<ConfirmAnswer>;
  /** Runs the calls as one undoable change whose toast offers Undo. */
  run(steps: readonly { op: string; args: Args }[], label: string): Promise<Outcome>;
  /** A refusal or a reason, shown as an error toast. */
  refuse(message: string): void;
  /** The address shown now, without "#" and its query. */
  path(): string;
  /** Leaves an address that names a deleted contact. */
  leave(to: string): void;
}

export type DeleteResult = 'deleted' | 'archived' | 'kept';

const ARCHIVE = 'archive';

function counted(count: number, one: string, many: string): string {
  return `${count} ${count === 1 ? one : many}`;
}

function joined(parts: readonly string[]): string {
  return parts.length < 2 ? (parts[0] ?? '') : `${parts.slice(0, -1).join(', ')} and ${parts.at(-1)}`;
}

type Linking = { readonly [K in 'todos' | 'projects' | 'people']: readonly unknown[] };

/** "Linked to 2 todos, 1 project and 3 people.", or '' when nothing links here. */
export function linkedLine(impact: Linking): string {
  const parts = [
    impact.todos.length ? counted(impact.todos.length, 'todo', 'todos') : '',
    impact.projects.length ? counted(impact.projects.length, 'project', 'projects') : '',
    impact.people.length ? counted(impact.people.length, 'person', 'people') : '',
  ].filter(Boolean);
  return parts.length ? `Linked to ${joined(parts)}.` : '';
}

// Each linking record counted once, however many of the contacts it links to.
function impactOfAll(state: WorkspaceState, ids: readonly string[]): Linking {
  const todos = new Set<string>();
  const projects = new Set<string>();
  const people = new Set<string>();
  for (const id of ids) {
    const impact = impactOf(state, id);
    for (const rec of impact.todos) todos.add(rec.id);
    for (const rec of impact.projects) projects.add(rec.id);
    for (const rec of impact.people) people.add(rec.id);
  }
  return { todos: [...todos], projects: [...projects], people: [...people] };
}

/**
 * Deletes contacts after the question the flow asks: one contact is asked about
 * only when something links to it; several are always asked about, since one
 * key press would otherwise remove a whole selection. Archiving runs one contact
 * at a time, so "Archive instead" is offered for one contact only: several would
 * not come back with one Undo.
 */
export async function deleteContacts(ids: readonly string[], ports: DeletePorts): Promise<DeleteResult> {
  try {
    await ports.flushBefore();
  } catch (error) {
    ports.refuse(error instanceof Error && error.message ? error.message : 'Could not save your changes.');
    return 'kept';
  }
  const state = ports.state();
  const recs = ids.flatMap((id) => state.recs.get(id) ?? []);
  if (recs.length === 0) return 'kept';
  for (const rec of recs) {
    const reason = deletability(rec, state);
    if (reason) {
      ports.refuse(reason);
      return 'kept';
    }
  }
  const one = recs.length === 1 ? recs[0]! : null;
  const linked = linkedLine(impactOfAll(state, recs.map((rec) => rec.id)));
  let choice: 'delete' | 'archive' | 'cancel' = 'delete';
  if (!one || linked) {
    const title = one ? `Delete ${(one.type === 'item' && contactTitle(one)) || 'Untitled'}?` : `Delete ${recs.length} contacts?`;
    const request: ConfirmRequest = { title, confirm: 'Delete', danger: true };
    if (one) request.alt = { label: 'Archive instead', value: ARCHIVE };
    if (linked) request.text = linked;
    const answer = await ports.confirm(request);
    choice = answer.ok ? 'delete' : answer.alt === ARCHIVE ? 'archive' : 'cancel';
  }
  if (choice === 'cancel') return 'kept';
  const steps = recs.map((rec) =>
    choice === 'archive' ? { op: 'page.archive', args: { id: rec.id } } : { op: 'delete', args: { id: rec.id, notes: 'keep' } },
  );
  const label = `Deleted ${counted(recs.length, 'contact', 'contacts')}`;
  const outcome = await ports.run(steps, label);
  if (!outcome.ok) {
    ports.refuse(outcome.message || `Could not ${choice} ${recs.length === 1 ? 'this contact' : 'these contacts'}`);
    return 'kept';
  }
  const here = ports.path();
  // Where the delete operation sends a deleted note.
  if (recs.some((rec) => route(rec, state).split('?')[0]!.replace(/^#/, '') === here)) ports.leave('#/notes');
  return choice === 'archive' ? 'archived' : 'deleted';
}

/** The flow in this window: its workspace, confirmation dialog, toasts and router. */
export function windowDeletePorts(): DeletePorts {
  return {
    state: () => appState.state.peek(),
    flushBefore: () => workspace.flush(),
    confirm,
    async run(steps, label) {
      let message = '';
      const onError = (error: { message: string }) => void (message = error.message);
      // One contact gets the operation's own toast ("Deleted Ana"); several one bulk toast.
      const result =
        steps.length === 1 ? await workspace.dispatch(steps[0]!.op, steps[0]!.args, { onError }) : await workspace.dispatchMany(steps, label, { onError });
      return result ? { ok: true } : { ok: false, message };
    },
    refuse: (message) => void toast(message, { tone: 'error' }),
    path: () => router.loc.peek().path,
    leave: (to) => router.go(to, { replace: true }),
  };
}

/** Deletes contacts in this window, asking as the flow says. */
export const deleteInWindow = (ids: readonly string[]): Promise<DeleteResult> => deleteContacts(ids, windowDeletePorts());
