/** The palette's rows for a query and scope: records, commands and creation rows, in their groups. */
import { compareText } from '../../data/clock';
import { normalise } from '../../data/model/text';
import { commandScore, recordOrder, searchRecords, type SearchResult } from '../../data/search';
import type { WorkspaceState } from '../../data/types';
import { isCreation, type PaletteCommand } from './commands';

export type Scope = 'all' | 'commands' | 'create';

export interface PaletteRow {
  key: string;
  group: string;
  score: number;
  label: string;
  kind: 'record' | 'command' | 'goto' | 'create' | 'new-note';
  id?: string;
  type?: string;
  meta?: string;
  snippet?: string;
  cmd?: PaletteCommand;
  arg?: string;
}

export interface RowInput {
  state: WorkspaceState;
  text: string;
  scope: Scope;
  today: string;
  commands: readonly PaletteCommand[];
  recent: readonly string[];
  usage: Readonly<Record<string, number>>;
  /** The second line of a record row. */
  meta: (result: SearchResult) => string;
}

/** The notes search of the notes feature, when installed: note ids matching a query, best first. */
export const noteSearch: { current: ((state: WorkspaceState, query: string) => readonly string[]) | null } = { current: null };

const NEW_NOTE_PREFIX = /^(note|document|contact|entry|book):\s*/i;
const PER_TYPE = 30;
const KIND_ORDER: Record<string, number> = { goto: 0, command: 1, record: 2 };

/** The scope a text asks for, and the query left once its marker is removed. */
export function readScope(text: string, chosen: Scope): { scope: Scope; query: string } {
  if (text.startsWith('>')) return { scope: 'commands', query: text.slice(1).trim() };
  if (text.startsWith('+')) return { scope: 'create', query: text.slice(1).trim() };
  return { scope: chosen, query: text.trim() };
}

/** "note: x" and "new note x" both mean a new contact named x. */
export function readCreation(query: string, newNoteLabel: string): string {
  const prefixed = NEW_NOTE_PREFIX.exec(query);
  const text = prefixed ? `new note ${query.slice(prefixed[0].length)}` : query;
  return /^new note /i.test(text) ? `${newNoteLabel.toLowerCase()} ${text.slice(9)}` : text;
}

function commandRow(command: PaletteCommand, score: number, group?: string, arg?: string): PaletteRow {
  return {
    key: `cmd:${command.id}`,
    group: group ?? command.group,
    score,
    label: command.label,
    kind: command.group === 'Go to' ? 'goto' : 'command',
    cmd: command,
    ...(arg !== undefined ? { arg } : {}),
  };
}

function commandsScope(input: RowInput, query: string): PaletteRow[] {
  return input.commands
    .filter((c) => !isCreation(c))
    .map((c) => commandRow(c, query ? commandScore(c.label, query, c.keywords) : 1))
    .filter((row) => row.score > 0)
    .sort((a, b) => b.score - a.score || a.label.length - b.label.length || compareText(a.label, b.label));
}

function createScope(input: RowInput, query: string): PaletteRow[] {
  const needle = query.toLowerCase();
  return input.commands
    .filter((c) => isCreation(c) && (!query || c.takesArg || c.label.toLowerCase().includes(needle)))
    .map((c) => ({ ...commandRow(c, 1, 'Create', query), kind: 'create' as const }));
}

function recordRow(result: SearchResult, input: RowInput, group: string): PaletteRow {
  return {
    key: `rec:${result.id}`,
    group,
    score: result.score,
    label: result.title || 'Untitled',
    kind: 'record',
    id: result.id,
    type: result.type,
    meta: input.meta(result),
    ...(result.snippet ? { snippet: result.snippet } : {}),
  };
}

/** The creation rows a query offers: "<label> ‘<name>’", "Create <noun>…", else "New contact ‘<query>’". */
function creationRows(input: RowInput, query: string): PaletteRow[] {
  const lower = query.toLowerCase();
  const rows: PaletteRow[] = [];
  for (const command of input.commands.filter(isCreation)) {
    const label = command.label.toLowerCase();
    if (command.takesArg && lower.startsWith(`${label} `)) {
      const name = query.slice(label.length + 1).trim();
      if (name) {
        rows.push({ key: `new:${command.id}`, group: 'Create', score: 99, label: `${command.label} ‘${name}’`, kind: command.id === 'create.note' ? 'new-note' : 'create', cmd: command, arg: name });
        continue;
      }
    }
    const noun = label.replace(/^new /, '');
    let score = 0;
    if (lower.startsWith('new') && (lower === label || (lower.length >= 5 && label.startsWith(lower)))) score = 99;
    else if (lower === noun || (lower.length >= 3 && noun.startsWith(lower))) score = 60;
    if (score > 0) rows.push({ key: `create:${command.id}`, group: 'Create', score, label: `Create ${noun}…`, kind: 'create', cmd: command, arg: '' });
  }
  const newNote = input.commands.find((c) => c.id === 'create.note');
  if (newNote && !rows.some((row) => row.score === 99)) {
    rows.push({ key: 'new:query', group: 'Create', score: 29, label: `New contact ‘${query}’`, kind: 'new-note', cmd: newNote, arg: query });
  }
  return rows;
}

function allScopeEmpty(input: RowInput): PaletteRow[] {
  const rows = input.commands
    .filter((c) => c.id === 'create.note' || c.id === 'go.daily')
    .map((c) => commandRow(c, 1, 'Suggested', ''));
  const notes = input.recent
    .map((id) => input.state.recs.get(id))
    .filter((rec) => rec?.type === 'item' && rec.body && !rec.archived)
    .slice(0, 6);
  for (const rec of notes) {
    const result: SearchResult = { id: rec!.id, type: 'note', title: (rec as { title: string }).title, score: 1, why: 'title', archived: false };
    rows.push(recordRow(result, input, 'Recent'));
  }
  return rows;
}

/** Every row the palette lists, in order. */
export function paletteRows(input: RowInput): PaletteRow[] {
  const newNote = input.commands.find((c) => c.id === 'create.note');
  const { scope, query: raw } = readScope(input.text, input.scope);
  if (scope === 'commands') return commandsScope(input, raw);
  if (scope === 'create') return createScope(input, raw);
  if (raw === '') return allScopeEmpty(input);

  const query = readCreation(raw, newNote?.label ?? 'New contact');
  const people = query.startsWith('@');
  const order = recordOrder(input.today, input.usage);
  // Only notes are listed, so only notes are searched: other kinds must not use up the limit.
  const perType = new Map<string, number>();
  const found = searchRecords(input.state, query, { today: input.today, limit: 200, frecency: input.usage, types: ['note'] })
    .filter((r) => r.type === 'note' && !r.archived)
    .filter((r) => {
      const count = perType.get(r.type) ?? 0;
      perType.set(r.type, count + 1);
      return count < PER_TYPE;
    });
  const results: PaletteRow[] = [];
  const other: PaletteRow[] = [];
  for (const hit of found) {
    if (hit.why === 'body' || hit.score <= 30) other.push(recordRow(hit, input, 'Other matches'));
    else results.push(recordRow(hit, input, 'Results'));
  }
  // Notes the notes search finds (their properties, say) that the record search missed.
  if (!people && noteSearch.current) {
    const listed = new Set(found.map((hit) => hit.id));
    for (const id of noteSearch.current(input.state, query).filter((id) => !listed.has(id)).slice(0, PER_TYPE)) {
      const rec = input.state.recs.get(id);
      const title = rec?.type === 'item' ? (rec.body?.title ?? rec.title) : '';
      other.push(recordRow({ id, type: 'note', title, score: 5, why: 'prop', archived: false }, input, 'Other matches'));
    }
  }
  if (!people) {
    for (const command of input.commands) {
      if (isCreation(command)) continue;
      const score = commandScore(command.label, query, command.keywords);
      if (score > 0) results.push(commandRow(command, score, 'Results'));
    }
  }
  const byScore = (a: PaletteRow, b: PaletteRow) => {
    if (a.score !== b.score) return b.score - a.score;
    const kinds = (KIND_ORDER[a.kind] ?? 2) - (KIND_ORDER[b.kind] ?? 2);
    if (kinds !== 0) return kinds;
    if (a.kind === 'record' && b.kind === 'record') {
      return order({ id: a.id!, type: a.type!, title: a.label }, { id: b.id!, type: b.type!, title: b.label });
    }
    return a.label.length - b.label.length || compareText(a.label, b.label);
  };
  results.sort(byScore);
  other.sort(byScore);

  // A record named exactly as typed goes first.
  const exact = normalise(query);
  const named = results.findIndex((row) => row.kind === 'record' && normalise(row.label) === exact);
  if (named > 0) results.unshift(...results.splice(named, 1));

  const creation = people ? [] : creationRows(input, query);
  const bestCreation = Math.max(0, ...creation.map((row) => row.score));
  const bestResult = Math.max(0, ...results.map((row) => row.score));
  // With records found, the fallback "New contact ‘…’" goes to the very end.
  const fallbackLast = found.length > 0 ? creation.filter((row) => row.key === 'new:query') : [];
  const leading = creation.filter((row) => !fallbackLast.includes(row));
  if (bestCreation > bestResult) return [...leading, ...results, ...other, ...fallbackLast];
  return [...results, ...leading, ...other, ...fallbackLast];
}
