// The page the todo-views benchmark drives in Chromium: the real todos page over
// 10,000 todos in 50 projects and 20 places.

import { render } from 'preact';
import { buildState, type Rec } from '../web/data/index';
import { appState, setState } from '../web/data/state/app';
import { execute } from '../web/data/ops/executor';
import { router } from '../web/core/router';
import TodosPage from '../web/todos/TodosPage';
import { search } from '../web/todos/views/pageState';
import { planBulk } from '../web/todos/selection/bulkActions';
import { viewMembers, fixedView } from '../web/todos/views/views';

const NOW = '2026-03-11T10:00:00';
const STAMPS = { aliases: [], archived: null, created: '2026-01-05T10:00:00', createdBy: 'bench', updated: '2026-01-05T10:00:00', updatedBy: 'bench' };
const recs: Rec[] = [];
for (let i = 0; i < 50; i++) {
  recs.push({ id: `project:pr${i}`, type: 'project', slug: `project-${i}`, title: `Project ${i}`, folder: 'folder:wiki-projects', tag: `project${i}`, status: i % 7 ? 'Active' : 'Paused', ...STAMPS } as unknown as Rec);
}
for (let i = 0; i < 20; i++) {
  recs.push({ id: `place:pl${i}`, type: 'place', slug: `place-${i}`, title: `Place ${i}`, folder: 'folder:wiki-places', tag: `place${i}`, kind: 'home', color: 'teal', address: '', sharedMeters: false, utilitiesToTenant: false, units: [], readings: [], monthlyBills: [], ...STAMPS } as unknown as Rec);
}
const STATUSES = ['todo', 'todo', 'doing', 'waiting'] as const;
for (let i = 0; i < 10_000; i++) {
  const day = i % 3 === 0 ? undefined : `2026-0${3 + (i % 3)}-${String(1 + (i % 28)).padStart(2, '0')}`;
  const links = { ...(i % 5 ? { project: `project:pr${i % 50}` } : {}), ...(i % 7 === 0 ? { place: `place:pl${i % 20}` } : {}) };
  recs.push({
    id: `todo:t${String(i).padStart(5, '0')}`, type: 'item', slug: `t${i}`, title: `Todo ${i} call about the garden fence`, ...STAMPS,
    task: { status: STATUSES[i % 4], done: i % 11 === 0 ? '2026-03-09T10:00:00' : null, ...(day ? { day } : {}), ...(i % 13 === 0 ? { deadline: '2026-03-20' } : {}) },
    ...(Object.keys(links).length ? { links } : {}),
  } as unknown as Rec);
}
appState.now.value = NOW;
setState(buildState(recs, [], 1));

const root = document.getElementById('page')!;
const frame = () => new Promise<void>((done) => requestAnimationFrame(() => setTimeout(done, 0)));

function show(): void {
  const loc = router.loc.peek();
  const route = loc.route as { params?: Record<string, string> };
  render(<TodosPage params={route.params ?? {}} query={loc.query} />, root);
}

router.go('#/todos');
show();

Object.assign(window, {
  benchReady: true,
  /** Milliseconds from going to the address until its list's first frame. */
  async goTimed(hash: string) {
    await frame();
    const start = performance.now();
    router.go(hash);
    show();
    await frame();
    return performance.now() - start;
  },
  async searchTimed(text: string) {
    await frame();
    const start = performance.now();
    search.value = text;
    await frame();
    return performance.now() - start;
  },
  /** Completing 1,000 todos as one bulk call, up to the new state (the save is the vault's). */
  bulkDoneTimed() {
    const state = appState.state.peek();
    const ids = viewMembers(state, fixedView('all'), NOW.slice(0, 10)).slice(0, 1000).map((t) => t.id);
    const start = performance.now();
    const plan = planBulk('done', ids, state, NOW);
    const steps = plan.steps.map((s, i) => ({ ...s, args: { ...s.args, nextId: `todo:next${i}` } }));
    const out = execute(state, { opId: '01jbench0000000000000000000', op: 'view.bulk', args: { steps, label: plan.label }, at: NOW, actor: { who: 'bench', device: 'desk' } });
    const ms = performance.now() - start;
    if (!out.result.changes?.length) throw new Error('the bulk call changed nothing');
    return ms;
  },
  rendered: () => document.querySelectorAll('.todo-row').length,
});
