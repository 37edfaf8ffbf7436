// The calendar's todo list: open todos grouped like the todo views, filtered
// by a context, with the done ones in a group of their own.

import { compareText } from '../../data/clock';
import { memo } from '../../data/memo';
import { shortName } from '../../data/model/naming';
import { todoViews } from '../../data/model/views';
import type { Rec, TodoView, WorkspaceState } from '../../data/types';
import { dayGroups, type TodoGroup } from '../../todos/model';

/** The projects and places that have todos, by name. */
export function listContexts(state: WorkspaceState): Rec[] {
  return memo(state, 'calendar.contexts', () => {
    const ids = new Set<string>();
    for (const todo of todoViews(state)) if (todo.context && !todo.archived) ids.add(todo.context);
    return [...ids]
      .map((id) => state.recs.get(id))
      .filter((rec): rec is Rec => !!rec)
      .sort((a, b) => compareText(shortName(a), shortName(b)));
  });
}

export interface TodoList {
  open: number;
  groups: TodoGroup[];
  done: TodoView[];
}

export function todoList(state: WorkspaceState, today: string, context: string | undefined): TodoList {
  return memo(state, `calendar.todoList:${today}:${context ?? ''}`, () => {
    const open: TodoView[] = [];
    const done: TodoView[] = [];
    for (const todo of todoViews(state)) {
      if (todo.archived || (context && todo.context !== context && todo.project !== context)) continue;
      (todo.done ? done : open).push(todo);
    }
    done.sort((a, b) => (a.done! < b.done! ? 1 : -1));
    return { open: open.length, groups: dayGroups(open, today), done };
  });
}
