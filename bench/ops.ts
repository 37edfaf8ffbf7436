// Speed of operations on a large vault: single calls, a 1,000-step bulk call
// and its undo, and a 1,000-row contact import. Operations not registered yet
// are reported as such instead of measured.

import { performance } from 'node:perf_hooks';
import {
  applyChanges, buildState, contactsFingerprint, definition, execute, loadDocument, type OpCall, type OpResult, type Rec, type WorkspaceState,
} from '../web/data/index';
import { generateDocument } from './workspace';

const CONTACTS = 10_000;
const TODOS = 1_000;
const RUNS = 15;
const NOW = '2026-03-10T09:30:00';

function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle]! : (sorted[middle - 1]! + sorted[middle]!) / 2;
}

function report(label: string, values: number[], target: number): void {
  const ms = median(values);
  const verdict = ms <= target ? 'ok' : `OVER the ${target} ms target`;
  console.log(`${label.padEnd(44)} ${`${ms.toFixed(2)} ms`.padStart(10)}  median of ${values.length}, ${verdict}`);
}

let counter = 0;
function call(op: string, args: Record<string, unknown>): OpCall {
  counter++;
  return { opId: `01jbench${String(counter).padStart(18, '0')}`, op, args, at: NOW, actor: { who: 'tovik', device: 'bench' } };
}

const journal = new Map<string, OpResult>();
function run(state: WorkspaceState, op: string, args: Record<string, unknown>) {
  const out = execute(state, call(op, args), { journal: (id) => journal.get(id) });
  if (out.result.undoable) journal.set(out.result.txId, out.result);
  return out;
}

// A state equal to the given one but a new object: its per-state indexes start
// empty, as they do for the first call after any other change.
function fresh(state: WorkspaceState, n: number): WorkspaceState {
  const rec = state.recs.get('person:me')!;
  return applyChanges(state, [{ kind: 'rec', id: rec.id, before: rec, after: { ...rec, updated: `2026-03-0${1 + (n % 9)}T00:00:00` } }]);
}

/** Median time of a call on a state whose indexes are built (warm) and on a new state (cold). */
function measure(label: string, op: string, target: number, args: (run: number) => Record<string, unknown>, state: WorkspaceState): void {
  if (!definition(op)) {
    console.log(`${label.padEnd(44)} ${'—'.padStart(10)}  ${op} is not registered yet`);
    return;
  }
  const warm: number[] = [];
  const cold: number[] = [];
  for (let i = 0; i < RUNS; i++) {
    let start = performance.now();
    run(state, op, args(i));
    warm.push(performance.now() - start);
    const next = fresh(state, i);
    start = performance.now();
    run(next, op, args(i));
    cold.push(performance.now() - start);
  }
  report(label, warm, target);
  report('  on a new state (indexes not built yet)', cold, target);
}

// The generated vault plus 1,000 open todos to act on in bulk.
const document = loadDocument(JSON.parse(JSON.stringify(generateDocument(CONTACTS, 1_000))));
const todos: Rec[] = Array.from({ length: TODOS }, (_, i) => ({
  id: `todo:bench${String(i).padStart(5, '0')}`, type: 'item', slug: `bench${i}`, title: `Bench todo ${i}`, aliases: [],
  archived: null, created: '2026-01-01T00:00:00', createdBy: 'bench', updated: '2026-01-01T00:00:00', updatedBy: 'bench',
  task: { status: 'todo', done: null, day: '2026-03-12' },
}) as Rec);
const state = buildState([...document.recs, ...todos], document.bodies, document.meta.rev);
const contacts = [...state.recs.values()].filter((rec) => rec.type === 'item' && rec.id.startsWith('note:'));
console.log(`operations on ${CONTACTS.toLocaleString('en')} contacts and ${TODOS.toLocaleString('en')} todos`);

measure('todo.add', 'todo.add', 5, (i) => ({ id: `todo:added${i}`, text: `Call Ana tomorrow at 10 #${i}` }), state);
measure('prop.set (day of a todo)', 'prop.set', 5, (i) => ({ id: todos[i]!.id, key: 'day', value: '2026-03-20' }), state);
measure('prop.set (role of a person)', 'prop.set', 5, (i) => ({ id: 'person:me', key: 'role', value: `Role ${i}` }), state);
measure('page.rename of a contact', 'page.rename', 5, (i) => ({ id: contacts[i * 37]!.id, title: `Renamed contact ${i}` }), state);

if (definition('todo.toggle')) {
  const steps = todos.map((todo, i) => ({ op: 'todo.toggle', args: { id: todo.id, nextId: `todo:next${i}` } }));
  const bulkTimes: number[] = [];
  const undoTimes: number[] = [];
  for (let i = 0; i < 7; i++) {
    let start = performance.now();
    const { state: after, result } = run(state, 'view.bulk', { steps, label: 'Done' });
    bulkTimes.push(performance.now() - start);
    start = performance.now();
    run(after, 'undo', { txId: result.txId });
    undoTimes.push(performance.now() - start);
  }
  report('view.bulk of 1,000 todo.toggle steps', bulkTimes, 300);
  report('undo of that bulk', undoTimes, 300);
} else {
  console.log('view.bulk of 1,000 todo.toggle steps'.padEnd(44), 'todo.toggle is not registered yet');
}

// The import takes reviewed rows in calls of at most 200, each against the
// fingerprint of the contacts it was reviewed on: 1,000 rows are five calls.
// The review computes that fingerprint before the call; it is timed apart.
if (definition('product.contacts.import')) {
  const emptyDetails = { email: '', phone: '', organisation: '', group: '', birthday: '', lastContact: '', followUp: '', address: '', tags: '' };
  const times: number[] = [];
  const fingerprints: number[] = [];
  for (let i = 0; i < 5; i++) {
    let current = state;
    let spent = 0;
    try {
      for (let batch = 0; batch < 5; batch++) {
        const rows = Array.from({ length: 200 }, (_, n) => ({
          id: `note:00000000-0000-4000-9000-${String(i * 10_000 + batch * 1_000 + n).padStart(12, '0')}`,
          title: `Imported ${batch * 200 + n}`, body: '',
          details: { ...emptyDetails, email: `imported${batch * 200 + n}@example.com` },
        }));
        let start = performance.now();
        const expected = contactsFingerprint(current);
        fingerprints.push(performance.now() - start);
        start = performance.now();
        current = run(current, 'product.contacts.import', { rows, expected }).state;
        spent += performance.now() - start;
      }
    } catch (error) {
      console.log(`product.contacts.import refused the bench rows: ${(error as Error).message}`);
      break;
    }
    times.push(spent);
  }
  if (times.length) {
    report('product.contacts.import of 1,000 rows (5 × 200)', times, 300);
    report('  the review fingerprint of one state', fingerprints, 300);
  }
} else {
  console.log('product.contacts.import of 1,000 rows'.padEnd(44), 'product.contacts.import is not registered yet');
}
