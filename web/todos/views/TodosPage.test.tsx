// @vitest-environment happy-dom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, describe, expect, it } from 'vitest';
import { stateOf, todo } from '../../data/model/fixtures';
import { appState, setState } from '../../data/state/app';
import TodosPage from '../TodosPage';
import { selection } from './pageState';
import { rankForMove } from './rankMoves';
import { todoViews } from '../../data/model/views';

let host: HTMLElement | undefined;
afterEach(() => {
  if (host) render(null, host);
  host?.remove();
});

const task = (slug: string, fields: Record<string, unknown> = {}) => todo(`todo:${slug}`, slug, { task: { status: 'todo', done: null, ...fields } });

describe('the selection when the workspace changes', () => {
  it.each([
    ['deleted (also by another window)', (recs: ReturnType<typeof task>[]) => recs.filter((r) => r.id !== 'todo:b')],
    ['moved out of the view', (recs: ReturnType<typeof task>[]) => recs.map((r) => (r.id === 'todo:b' ? task('b', { day: '2026-04-01' }) : r))],
  ])('drops a selected todo that was %s, and the bar never counts it', async (_, change) => {
    appState.now.value = '2026-03-11T10:00:00';
    const recs = [task('a'), task('b'), task('c')];
    setState(stateOf(recs));
    host = document.createElement('div');
    document.body.append(host);
    await act(() => render(<TodosPage params={{ view: 'anytime' }} query={new URLSearchParams()} />, host!));
    await act(() => {
      selection.value = { ids: ['todo:a', 'todo:b'], anchor: 'todo:a' };
    });
    expect(host.querySelector('.bulk-count')?.textContent).toBe('2 selected');
    await act(() => setState(stateOf(change(recs))));
    expect([host.querySelector('.bulk-count')?.textContent, selection.value.ids]).toEqual(['1 selected', ['todo:a']]);
  });
});

describe('moving a todo within its group', () => {
  const group = todoViews(stateOf([task('a', { rank: 'a1' }), task('b', { rank: 'a2' }), task('c', { rank: 'a3' })])).slice();
  const placeOf = (id: string, rank: string | undefined) =>
    [...group.filter((t) => t.id !== id).map((t) => [t.rank!, t.id] as const), [rank!, id] as const].sort(([x], [y]) => (x < y ? -1 : 1)).map(([, i]) => i.slice(5));
  it.each([
    ['todo:c', 'up', ['a', 'c', 'b']],
    ['todo:a', 'down', ['b', 'a', 'c']],
    ['todo:c', 'top', ['c', 'a', 'b']],
    ['todo:a', 'bottom', ['b', 'c', 'a']],
  ] as const)('%s moves %s', (id, move, order) => {
    expect(placeOf(id, rankForMove(group, id, move))).toEqual(order);
  });
  it.each([
    ['todo:a', 'up'],
    ['todo:c', 'down'],
    ['todo:a', 'top'],
  ] as const)('%s cannot move %s', (id, move) => expect(rankForMove(group, id, move)).toBeUndefined());
});
