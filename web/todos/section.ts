// The todos related to a project or place page, open ones first by day and time.

import { todoViews } from '../data/model/views';
import type { TodoView, WorkspaceState } from '../data/types';

const last = (value: string | undefined) => value ?? '\uffff';

export function relatedTodos(state: WorkspaceState, id: string): { open: TodoView[]; done: TodoView[] } {
  const related = todoViews(state).filter(
    (t) => !t.archived && (t.context === id || t.project === id || t.about === id || t.rovivi.includes(id)),
  );
  const open = related
    .filter((t) => !t.done)
    .sort((a, b) => last(a.day).localeCompare(last(b.day)) || last(a.time).localeCompare(last(b.time)));
  const done = related.filter((t) => t.done).sort((a, b) => (b.done ?? '').localeCompare(a.done ?? ''));
  return { open, done };
}

/** "Add todo for <title>…", without the ellipsis when the title ends with a full stop. */
export function sectionPlaceholder(title: string): string {
  return `Add todo for ${title}${title.endsWith('.') ? '' : '…'}`;
}
