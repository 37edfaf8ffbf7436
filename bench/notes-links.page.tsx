// The bench page of links and the notes search: 10,000 contacts with
// 1,000-character texts and three properties each, a search field over the
// notes search, and timers for backlinks and link graph updates.

import { render } from 'preact';
import { useState } from 'preact/hooks';
import { buildState } from '../web/data/state/workspace';
import type { Rec, WorkspaceState } from '../web/data/types';
import { backlinks } from '../web/notes/links/backlinks';
import { linkGraph } from '../web/notes/links/graph';
import { searchNotes } from '../web/notes/search/index';

const CONTACTS = 10_000;
const MENTIONING = 1_000;
const WORDS = ['garden', 'coffee', 'ljubljana', 'hiking', 'birthday', 'project', 'call', 'photos', 'lunch', 'market', 'river', 'books'];

function text(n: number): string {
  let out = `# Contact ${n}\n\n`;
  for (let w = 0; out.length < 1000; w++) out += WORDS[(n * 7 + w * 3) % WORDS.length] + (w % 12 === 11 ? '.\n' : ' ');
  if (n < MENTIONING) out = out.slice(0, 900) + `\nMet @ana about [[Contact ${n + 1}]] #trip`;
  return out.slice(0, 1000);
}

function contact(n: number): Rec {
  const stamp = `2026-01-${String((n % 28) + 1).padStart(2, '0')}T10:00:00`;
  return {
    id: `item:c${n}`, type: 'item', slug: `c${n}`, title: `Contact ${n}`, aliases: [], archived: null,
    created: stamp, createdBy: 'manual', updated: stamp, updatedBy: 'manual',
    body: {
      folder: 'folder:notes-inbox',
      properties: [
        { id: 'p1', name: 'Shoe size', type: 'text', value: `size${n % 50}` },
        { id: 'p2', name: 'Met', type: 'date', value: '2025-05-01' },
        { id: 'p3', name: 'Score', type: 'number', value: n % 100 },
      ],
    },
  } as unknown as Rec;
}

const ana = { id: 'person:ana', type: 'person', slug: 'ana', title: 'Ana Novak', handle: 'ana', aliases: [], archived: null, created: '2025-01-01T00:00:00', createdBy: 'manual', updated: '2025-01-01T00:00:00', updatedBy: 'manual' } as unknown as Rec;
const recs = [ana, ...Array.from({ length: CONTACTS }, (_, n) => contact(n))];
let state: WorkspaceState = buildState(recs, recs.slice(1).map((rec, n) => [rec.id, text(n)] as const), 1);
// Built once, as the app builds them on first use.
searchNotes(state, { query: 'x', sort: 'updated' });
linkGraph(state);

function Search() {
  const [query, setQuery] = useState('');
  const found = query ? searchNotes(state, { query, sort: 'updated' }) : [];
  return (
    <div>
      <input type="search" aria-label="Search file tree" value={query} onInput={(e) => setQuery(e.currentTarget.value)} />
      <p>{found.length} notes found</p>
      <ul>
        {found.slice(0, 40).map((id) => (
          <li key={id}>{state.recs.get(id)?.title}</li>
        ))}
      </ul>
    </div>
  );
}

/** Milliseconds to list the backlinks of a record mentioned by 1,000 notes. */
function timeBacklinks(): { ms: number; total: number } {
  const started = performance.now();
  const result = backlinks(state, 'person:ana');
  return { ms: performance.now() - started, total: result.total };
}

/** Milliseconds for the notes search alone to answer a query. */
function timeSearch(query: string): number {
  const started = performance.now();
  searchNotes(state, { query, sort: 'updated' });
  return performance.now() - started;
}

let edits = 0;
/** Milliseconds for the link graph to follow a one-note edit. */
function timeGraphEdit(): number {
  edits++;
  const id = `item:c${edits % CONTACTS}`;
  const bodies = new Map(state.bodies).set(id, `edit ${edits} mentions @ana and [[Contact ${edits}]]`);
  state = { ...state, bodies, rev: state.rev + 1 };
  const started = performance.now();
  linkGraph(state);
  return performance.now() - started;
}

render(<Search />, document.getElementById('app')!);
Object.assign(window, { benchSearch: timeSearch, benchBacklinks: timeBacklinks, benchGraphEdit: timeGraphEdit, benchReady: true });
