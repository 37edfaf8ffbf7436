// The app's addresses, spelt in one place for the data layer and the shell alike.

const piece = encodeURIComponent;

export const routes = {
  /** The address of a window that names nothing yet. */
  home: () => '#/inbox',
  notes: () => '#/notes',
  /** The whole contact library. */
  library: () => '#/notes?library=all',
  note: (slug: string) => `#/notes/${piece(slug)}`,
  people: () => '#/rovivi',
  person: (slug: string) => `#/rovivi/${piece(slug)}`,
  todos: () => '#/todos',
  todo: (key: string) => `#/todos/${piece(key)}`,
  calendar: () => '#/calendar',
  event: (day: string, key: string) => `#/calendar/day/${piece(day)}?sheet=event/${piece(key)}`,
  wiki: () => '#/wiki',
  topic: (slug: string) => `#/wiki/${piece(slug)}`,
  project: (slug: string) => `#/projects/${piece(slug)}`,
  place: (slug: string) => `#/places/${piece(slug)}`,
  settings: () => '#/settings',
  /** A note tree's root, or one of its folders. */
  tree: (tree: string) => `#/${piece(tree)}`,
  folder: (tree: string, key: string) => `#/${piece(tree)}/f/${piece(key)}`,
} as const;
