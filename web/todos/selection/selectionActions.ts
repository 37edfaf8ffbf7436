// Changing the page's selection from the interface: every change is announced,
// and a change of the workspace drops ids that no longer belong to the view.

import { formatNumber } from '../../data/parse';
import { announce, selection } from '../views/pageState';
import { hidden, prune, selectionAnnouncement, type TodoSelection } from './selection';

/** Sets the selection and announces it; visible are the ids the list shows now. */
export function changeSelection(next: TodoSelection, visible: readonly string[]): void {
  if (next === selection.peek()) return;
  selection.value = next;
  announce(selectionAnnouncement(next.ids.length, hidden(next, visible), formatNumber));
}

/** Keeps only members of the view; called whenever the workspace or the view changes. */
export function pruneSelection(isMember: (id: string) => boolean): void {
  const next = prune(selection.peek(), isMember);
  if (next !== selection.peek()) selection.value = next;
}
