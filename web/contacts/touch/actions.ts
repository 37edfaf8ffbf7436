// The one-click changes of the keep-in-touch assistance. Each is one ordinary
// operation (the contact's details, a note property, a reminder); a change the
// user can take back says so in a toast with Undo.

import { toast as showToast, type ToastOptions } from '../../core/overlays/toasts';
import { clock } from '../../data/clock';
import { readDetails } from '../../data/contact/details';
import { newOpId } from '../../data/model/ids';
import { detailsValue, isNote } from '../../data/ops/contacts';
import { workspace as windowWorkspace } from '../../data';
import type { OpResult, WorkspaceState } from '../../data';
import type { DispatchOptions } from '../../data/pipeline/workspace';
import { contactTitle } from '../listing';
import type { ReminderPlan } from './reminderPlans';
import { rhythmCall, type Rhythm } from './rhythm';
import { withDate } from './suggestions';

/** What the assistance needs of a workspace; the window's workspace by default. */
export interface TouchWorkspace {
  dispatch(op: string, args: Record<string, unknown>, options?: DispatchOptions): Promise<OpResult | undefined>;
  undo(txId?: string): Promise<void>;
  state(): WorkspaceState | null;
}

export interface TouchPorts {
  ws: TouchWorkspace;
  toast(text: string, options?: ToastOptions): unknown;
}

export const windowTouchPorts: TouchPorts = { ws: windowWorkspace, toast: showToast };

/** The message to show, or '' when the change was made. */
export type Answer = Promise<string>;

/** Runs an op; `done` is shown with Undo in place of the op's own toast, which a quiet op leaves out. */
async function run(ports: TouchPorts, op: string, args: Record<string, unknown>, fallback: string, done?: string, quiet = true): Answer {
  let message = '';
  let result: OpResult | undefined;
  try {
    result = await ports.ws.dispatch(op, args, { quiet, onError: (error) => (message = error.message) });
  } catch (error) {
    return error instanceof Error && error.message ? error.message : fallback;
  }
  if (!result) return message || fallback;
  if (done) {
    const txId = result.txId;
    ports.toast(done, result.undoable ? { undo: () => void ports.ws.undo(txId) } : {});
  }
  return '';
}

const DATE_LABELS = { lastContact: 'Last in touch', followUp: 'Follow up' } as const;

/** Sets "Last in touch" or "Follow up" through the contact's details operation, based on what is stored now. */
export function setContactDate(ports: TouchPorts, contactId: string, key: 'lastContact' | 'followUp', day: string): Answer {
  const rec = ports.ws.state()?.recs.get(contactId);
  if (!isNote(rec)) return Promise.resolve('Choose an active contact');
  const read = readDetails(rec);
  if (!read.ok) return Promise.resolve(read.message);
  const args = { id: contactId, base: detailsValue(rec), details: withDate(read.details, key, day) };
  return run(ports, 'product.record.details', args, 'Could not save these details', `${DATE_LABELS[key]} set to ${day}`);
}

/** Gives the contact a rhythm (or none); nothing is written when it already has it. */
export function setRhythm(ports: TouchPorts, contactId: string, rhythm: Rhythm | null): Answer {
  const rec = ports.ws.state()?.recs.get(contactId);
  if (!isNote(rec)) return Promise.resolve('Choose an active contact');
  const args = rhythmCall(rec, rhythm);
  return args ? run(ports, 'notes.property.set', args, 'Could not save the rhythm') : Promise.resolve('');
}

/** Adds an ordinary reminder to the contact; the op's own toast tells when. */
export function addReminder(ports: TouchPorts, contactId: string, plan: ReminderPlan): Answer {
  const args = { id: contactId, key: newOpId(), entry: { at: plan.at, label: plan.label } };
  return run(ports, 'reminder.add', args, 'Could not add the reminder', undefined, false);
}

/** The contact's shown name, for labels. */
export function contactName(state: WorkspaceState | null, contactId: string): string {
  const rec = state?.recs.get(contactId);
  return isNote(rec) ? (contactTitle(rec) ?? '') : '';
}

export const now = () => clock.iso();
