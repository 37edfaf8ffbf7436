// The todos feature's commands, for the search palette and the keyboard.

export interface TodoCommand {
  id: string;
  label: string;
  group: 'Go to' | 'Commands';
  route: string;
  shortcut?: string;
  keywords?: string;
}

export const TODO_COMMANDS: readonly TodoCommand[] = [
  { id: 'go.todos', label: 'Todos', group: 'Go to', route: '#/todos', shortcut: 'g t', keywords: 'tasks todo list board kanban' },
  { id: 'go.todos.today', label: 'Todos › Today', group: 'Go to', route: '#/todos/today' },
  { id: 'go.todos.upcoming', label: 'Todos › Upcoming', group: 'Go to', route: '#/todos/upcoming' },
  { id: 'go.todos.anytime', label: 'Todos › Anytime', group: 'Go to', route: '#/todos/anytime' },
  { id: 'go.todos.done', label: 'Todos › Done', group: 'Go to', route: '#/todos/done', keywords: 'logbook' },
];

/** "Open todos" while the current record is a project or place. */
export function currentTodosCommand(record: { type: string; slug: string } | undefined): TodoCommand | undefined {
  if (record?.type === 'project') return { id: 'go.todos.current', label: 'Open todos', group: 'Commands', route: `#/todos/p/${record.slug}` };
  if (record?.type === 'place') return { id: 'go.todos.current', label: 'Open todos', group: 'Commands', route: `#/todos/at/${record.slug}` };
  return undefined;
}

/** The sidebar entry of the todos feature; its badge counts open todos due today or earlier. */
export const TODOS_ENTRY = { key: 'todos', label: 'Todos', icon: 'list-todo', route: '#/todos', order: 20, shortcut: 'g t' } as const;
