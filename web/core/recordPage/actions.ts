/** The record page's actions: the registry's for the type, then rename, move, archive, copy link and delete. */
import { recordKind } from '../../data/model/kinds';
import { title as recordTitle } from '../../data/model/naming';
import { deletability } from '../../data/model/deletability';
import type { Rec, WorkspaceState } from '../../data/types';
import { openPicker } from '../overlays/pickers/store';
import { toast } from '../overlays/toasts';
import { ui } from '../registry';
import type { Action } from '../registry/ui';
import { routeOf } from '../workspace/data';
import { deleteRecord } from './deleteFlow';
import { run } from './operations';

export interface RecordAction extends Action {
  /** The key that runs it while the page is shown. */
  key?: string;
  /** Why it can't run now; shown instead of running. */
  disabled?: string;
  danger?: boolean;
}

export interface PageHooks {
  rename: () => void;
  anchor: () => HTMLElement | undefined;
}

async function report(outcome: ReturnType<typeof run>): Promise<void> {
  const done = await outcome;
  if (!done.ok) toast(done.message, { tone: 'error' });
}

export function moveRecord(record: Rec, state: WorkspaceState, anchor?: HTMLElement): void {
  openPicker({
    kind: 'folder',
    ids: [record.id],
    label: `Move "${recordTitle(record, state)}" to…`,
    ...(anchor ? { anchor } : {}),
    onpick: (folder: string) => void report(run('page.move', { ids: [record.id], folder }, false)),
  });
}

export function copyLink(record: Rec, state: WorkspaceState): void {
  const address = `${location.origin}/${routeOf(state, record.id)}`;
  void navigator.clipboard?.writeText(address).then(
    () => toast('Copied link'),
    () => undefined,
  );
}

export function recordActions(record: Rec, state: WorkspaceState, hooks: PageHooks): RecordAction[] {
  const kind = recordKind(record.type);
  const homeBound = record.type === 'place' || record.type === 'project';
  const you = record.type === 'person' && record.isYou === true;
  const archived = !!record.archived;
  const ownRoute = routeOf(state, record.id);
  const actions: RecordAction[] = [
    ...ui.actionsFor(record, state),
    { id: 'rename', label: 'Rename', kind: 'menu', icon: 'pencil', key: 'e', run: hooks.rename },
    {
      id: 'move', label: 'Move to…', kind: 'menu', icon: 'folder-move', key: 'm',
      ...(homeBound ? { disabled: `${kind?.plural ?? 'Pages'} live in their home folder` } : {}),
      run: () => moveRecord(record, state, hooks.anchor()),
    },
    {
      id: 'archive', label: archived ? 'Restore' : 'Archive', kind: 'menu', icon: 'archive',
      ...(you ? { disabled: "This is you. It can't be archived." } : {}),
      run: () => void report(run(archived ? 'page.restore' : 'page.archive', { id: record.id }, false)),
    },
    { id: 'copy-link', label: 'Copy link', kind: 'menu', icon: 'link', run: () => copyLink(record, state) },
  ];
  const reason = deletability(record, state);
  actions.push({
    id: 'delete', label: 'Delete…', kind: 'menu', icon: 'trash', key: 'mod+backspace', danger: true,
    ...(reason ? { disabled: reason } : {}),
    run: () => void deleteRecord(record, ownRoute),
  });
  // A disabled action says why instead of running.
  return actions.map((action) => (action.disabled ? { ...action, run: () => void toast(action.disabled!, { tone: 'error' }) } : action));
}
