// A drag over 10,000 todos in 50 project groups, every row in the page (no
// windowing, the hardest case for the hit test): the engine with the real todo
// targets, its per-frame work timed by wrapping requestAnimationFrame.

import { buildState, type Rec } from '../web/data/index';
import { declareDraggable, registerTargets } from '../web/core/dnd';
import { setDndEnv } from '../web/core/dnd/env';
import { keysBetween } from '../web/data/ops/ranks';
import { TODO_TARGETS } from '../web/todos/dnd/targets';

const TODOS = 10_000;
const PROJECTS = 50;
const NOW = '2026-03-10T09:30:00';
const STAMPS = { aliases: [], archived: null, created: NOW, createdBy: 'bench', updated: NOW, updatedBy: 'bench' };

declare global {
  interface Window {
    benchReady?: boolean;
    frameTimes: number[];
  }
}

// Every animation-frame callback is timed: the engine does its per-move work in one.
window.frameTimes = [];
const raf = window.requestAnimationFrame.bind(window);
window.requestAnimationFrame = (callback) =>
  raf((time) => {
    const start = performance.now();
    callback(time);
    window.frameTimes.push(performance.now() - start);
  });

const projects: Rec[] = Array.from({ length: PROJECTS }, (_, i) => ({
  id: `project:p${i}`, type: 'project', slug: `p${i}`, title: `Project ${i}`, folder: 'folder:wiki-projects', tag: `p${i}`, status: 'Active', ...STAMPS,
}) as unknown as Rec);
const ranks = keysBetween(undefined, undefined, TODOS);
const todos: Rec[] = Array.from({ length: TODOS }, (_, i) => ({
  id: `todo:t${i}`, type: 'item', slug: `t${i}`, title: `Todo number ${i}`, ...STAMPS,
  task: { status: 'todo', done: null, rank: ranks[i] }, links: { project: `project:p${i % PROJECTS}` },
}) as unknown as Rec);
const state = buildState([...projects, ...todos], [], 0);

setDndEnv({ state: () => state, dispatch: async () => undefined, dispatchMany: async () => undefined, live: () => undefined, toast: () => undefined, refuse: () => undefined });
registerTargets(TODO_TARGETS);

const scroller = document.getElementById('list')!;
for (let p = 0; p < PROJECTS; p++) {
  const section = document.createElement('section');
  section.className = 'todo-group';
  section.dataset.dndTarget = 'todos.group';
  section.dataset.dndKey = `project:project:p${p}`;
  const head = document.createElement('h2');
  head.dataset.dndAnchor = '';
  head.textContent = `Project ${p}`;
  const list = document.createElement('ul');
  list.className = 'todo-list';
  for (let i = p; i < TODOS; i += PROJECTS) {
    const row = document.createElement('li');
    row.className = 'todo-row';
    row.innerHTML = `<span class="todo-text">Todo number ${i}</span>`;
    list.append(row);
    declareDraggable(row, { id: `todo:t${i}` });
  }
  section.append(head, list);
  scroller.append(section);
}
window.benchReady = true;
