/** Parsing hash addresses into routes. Every lookup goes through Maps, so no address reaches object prototypes. */
import { isDay, mondayOf, monthStart } from './days';

export type Params = Readonly<Record<string, string>>;

export type ObjectBase = 'people' | 'projects' | 'places';

export type Route =
  | { kind: 'page'; page: string; params: Params }
  | { kind: 'object'; base: ObjectBase; params: { slug: string } }
  | { kind: 'settings' }
  | { kind: 'redirect'; to: string }
  | { kind: 'notfound' };

export interface Location {
  hash: string;
  /** The part before "?" without "#", "/" when empty. */
  path: string;
  query: URLSearchParams;
  route: Route;
}

export type CalendarView = 'day' | 'week' | 'month';

export interface ParseContext {
  today: string;
  phone: boolean;
  /** The stored preference `calendar.view`, when present. */
  calendarView?: string | undefined;
}

interface Parts {
  path: string;
  queryText: string;
  pieces: string[];
  ctx: ParseContext;
}

const NOT_FOUND: Route = { kind: 'notfound' };

function decodePiece(piece: string): string {
  try {
    return decodeURIComponent(piece);
  } catch {
    return piece;
  }
}

function params(entries: Record<string, string>): Params {
  return Object.freeze(Object.assign(Object.create(null) as Record<string, string>, entries));
}

const page = (name: string, entries: Record<string, string> = {}): Route => ({
  kind: 'page',
  page: name,
  params: params(entries),
});

function redirect(parts: Parts, to: string): Route {
  return { kind: 'redirect', to: parts.queryText ? `${to}?${parts.queryText}` : to };
}

const TODO_VIEWS = new Set(['today', 'upcoming', 'anytime', 'done']);
const TODO_SCOPES = new Map([
  ['p', 'project'],
  ['at', 'place'],
]);

function todosRule(parts: Parts): Route {
  const [, second, third, fourth] = parts.pieces;
  if (second === undefined) return parts.path === '/todos' ? page('todos', { view: 'all' }) : redirect(parts, '#/todos');
  if (second === 'all') return redirect(parts, '#/todos');
  if (TODO_VIEWS.has(second)) return third === undefined ? page('todos', { view: second }) : redirect(parts, `#/todos/${second}`);
  const scope = TODO_SCOPES.get(second);
  if (scope) {
    if (third === undefined) return redirect(parts, '#/todos');
    if (fourth !== undefined) return redirect(parts, `#/todos/${second}/${encodeURIComponent(third)}`);
    return page('todos', { view: scope, slug: third });
  }
  if (third !== undefined) return redirect(parts, `#/todos/${encodeURIComponent(second)}`);
  return page('todos', { view: 'all', todo: second });
}

const CALENDAR_VIEWS = new Set<string>(['day', 'week', 'month']);

/** The canonical address of a calendar view on a day. */
export function calendarAddress(view: CalendarView, day: string): string {
  const part = view === 'day' ? day : view === 'week' ? mondayOf(day) : day.slice(0, 7);
  return `#/calendar/${view}/${part}`;
}

function calendarRule(parts: Parts): Route {
  const [, view, third, fourth] = parts.pieces;
  const { today, phone, calendarView } = parts.ctx;
  if (view === undefined || !CALENDAR_VIEWS.has(view)) {
    const preferred = calendarView !== undefined && CALENDAR_VIEWS.has(calendarView) ? calendarView : phone ? 'day' : 'week';
    return redirect(parts, calendarAddress(preferred as CalendarView, today));
  }
  const kind = view as CalendarView;
  const date = third === undefined ? undefined : isDay(third) ? third : monthStart(third);
  if (date === undefined) {
    const month = kind === 'month' && third !== undefined ? monthStart(third) : undefined;
    return redirect(parts, calendarAddress(kind, month ?? today));
  }
  const canonical = calendarAddress(kind, date);
  if (fourth !== undefined || `#/calendar/${kind}/${third}` !== canonical) return redirect(parts, canonical);
  return page('plan', { view: kind, date: third! });
}

function libraryRule(parts: Parts): Route {
  const [first, second, third, fourth] = parts.pieces as [string, ...(string | undefined)[]];
  if (first === 'wiki' && second === 'f' && third === 'wiki-projects') return redirect(parts, '#/todos');
  if (second === undefined) return page(first);
  if (second === 'f' && third !== undefined && fourth === undefined) return page(first, { folder: third });
  if (third !== undefined) return NOT_FOUND;
  return page(first, { slug: second });
}

/** Person and organisation pages; the people page lists them. */
function peopleRule(parts: Parts): Route {
  const [, second, third] = parts.pieces;
  if (second === undefined) return page('rovivi');
  if (third !== undefined) return NOT_FOUND;
  return { kind: 'object', base: 'people', params: { slug: second } };
}

const RULES = new Map<string, (parts: Parts) => Route>([
  ['inbox', (p) => (p.pieces.length === 1 ? page('inbox') : NOT_FOUND)],
  ['plan', (p) => redirect(p, '#/calendar')],
  ['calendar', calendarRule],
  ['todos', todosRule],
  ['notes', libraryRule],
  ['wiki', libraryRule],
  [
    'projects',
    (p) => {
      const [, second, third] = p.pieces;
      if (second === undefined) return redirect(p, '#/todos');
      return third === undefined ? { kind: 'object', base: 'projects', params: { slug: second } } : NOT_FOUND;
    },
  ],
  ['rovivi', peopleRule],
  // Older addresses of person and organisation pages.
  ['people', peopleRule],
  [
    'places',
    (p) => {
      const [, second, third] = p.pieces;
      return second !== undefined && third === undefined ? { kind: 'object', base: 'places', params: { slug: second } } : NOT_FOUND;
    },
  ],
  ['settings', (p) => (p.pieces.length === 1 ? { kind: 'settings' } : NOT_FOUND)],
]);

/** Parses a hash (with or without "#") into its location. */
export function parseHash(hash: string, ctx: ParseContext): Location {
  const bare = hash.startsWith('#') ? hash.slice(1) : hash;
  const cut = bare.indexOf('?');
  const rawPath = cut < 0 ? bare : bare.slice(0, cut);
  const queryText = cut < 0 ? '' : bare.slice(cut + 1);
  const path = rawPath === '' ? '/' : rawPath;
  const pieces = path
    .split('/')
    .filter((piece) => piece !== '')
    .map(decodePiece);
  const parts: Parts = { path, queryText, pieces, ctx };
  const first = pieces[0];
  const rule = first === undefined ? undefined : RULES.get(first);
  const route = first === undefined ? redirect(parts, '#/inbox') : rule ? rule(parts) : NOT_FOUND;
  return { hash: `#${bare}`, path, query: new URLSearchParams(queryText), route };
}

/** Whether a location belongs to the notes area (library, folders and notes). */
export function isNotesRoute(route: Route): boolean {
  return route.kind === 'page' && route.page === 'notes';
}
