import { describe, expect, it, vi } from 'vitest';
import { stateOf, todo } from '../../data/model/fixtures';
import { todoView } from '../../data/model/views';
import type { TaskStatus, TodoView } from '../../data/types';
import { cardMenuItems, type CardMenuActions } from './cardMenu';
import type { BoardColumn } from './groups';

const card = (slug: string, rank: string, done = false): TodoView =>
  todoView(stateOf([todo(`todo:${slug}`, slug, { task: { status: done ? 'done' : 'todo', done: done ? '2026-03-10T08:00:00' : null, rank } })]).recs.get(`todo:${slug}`))!;
const column = (status: TaskStatus, todos: TodoView[]): BoardColumn => ({ status, label: status, empty: '', todos, drop: `status:${status}` });
const actions = (): CardMenuActions => ({ status: vi.fn(), select: vi.fn(), moveTo: vi.fn(), rank: vi.fn(), when: vi.fn(), open: vi.fn(), toggle: vi.fn(), remove: vi.fn() });
const labels = (items: ReturnType<typeof cardMenuItems>) => items.map((i) => (i.separator ? '—' : i.group ? `[${i.label}]` : i.label));

const [a, b, c] = [card('a', 'a1'), card('b', 'a2'), card('c', 'a3')];
const head = ['[Move to]', 'To do', 'Doing', 'Waiting', 'Done', '—', 'Select', 'Move to…'];
const tail = (toggle: string) => ['When…', 'Open', toggle, '—', 'Delete'];

describe('the card menu', () => {
  it.each([
    ['a card in the middle of its column', b, column('todo', [a, b, c]), [...head, 'Move up', 'Move down', 'Move to top', 'Move to bottom', ...tail('Done')]],
    ['the first card', a, column('todo', [a, b, c]), [...head, 'Move down', 'Move to bottom', ...tail('Done')]],
    ['the only card', a, column('doing', [a]), [...head, ...tail('Done')]],
    ['a done card, which only leaves by its status or Reopen', card('d', 'a1', true), column('done', [card('d', 'a1', true), a]), [...head, ...tail('Reopen')]],
  ])('%s', (_, todoOf, col, expected) => {
    expect(labels(cardMenuItems(todoOf, col, actions()))).toEqual(expected);
  });

  it('checks the column the card is in, and a status entry moves the card there', () => {
    const act = actions();
    const items = cardMenuItems(b, column('doing', [a, b]), act);
    expect(items.filter((i) => i.checked).map((i) => i.label)).toEqual(['Doing']);
    items.find((i) => i.id === 'status-done')!.run!();
    items.find((i) => i.id === 'toggle')!.run!();
    expect([act.status, act.toggle].map((f) => vi.mocked(f).mock.calls)).toEqual([[['done']], [[]]]);
  });

  it('moves up to a rank before the card above', () => {
    const act = actions();
    cardMenuItems(c, column('todo', [a, b, c]), act).find((i) => i.id === 'move-up')!.run!();
    const rank = vi.mocked(act.rank).mock.calls[0]![0];
    expect(rank > a.rank! && rank < b.rank!).toBe(true);
  });
});
