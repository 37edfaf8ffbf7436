// @vitest-environment happy-dom
import { render } from 'preact';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { TimelineItem } from '../timeline/types';
import { TimeGrid } from './TimeGrid';

const opened = vi.hoisted(() => ({ open: vi.fn(), toggle: vi.fn() }));
vi.mock('./open', () => ({ openEntry: opened.open, toggleEntry: opened.toggle }));

const entry = (id: string, date: string, over: Partial<TimelineItem> = {}): TimelineItem => ({
  kind: 'event', id, date, title: id, allDay: false, start: '09:00', end: '10:00', icon: 'calendar', ...over,
});
const week = (from: number) => Array.from({ length: 7 }, (_, i) => `2026-03-${String(from + i).padStart(2, '0')}`);

let root: HTMLElement;
const show = (days: string[], items: TimelineItem[]) => {
  const byDay = new Map<string, TimelineItem[]>();
  for (const item of items) byDay.set(item.date, [...(byDay.get(item.date) ?? []), item]);
  render(<TimeGrid days={days} items={byDay} today="2026-03-11" nowClock="10:00" movable week />, root);
};
const block = (id: string) => root.querySelector<HTMLElement>(`[data-block-id="${id}"]`)!;

beforeEach(() => {
  root = document.createElement('div');
  document.body.append(root);
  vi.clearAllMocks();
});
afterEach(() => {
  render(null, root);
  root.remove();
});

describe('clicks and keys on blocks, handled once by the grid', () => {
  const items = [entry('item:meet', '2026-03-10'), entry('item:call', '2026-03-11', { kind: 'todo', done: null })];

  it.each([
    ['a click on an event opens it', () => block('item:meet').click(), 'open', { id: 'item:meet', kind: 'event' }],
    ['a click on a todo opens it', () => block('item:call').querySelector<HTMLElement>('.plan-block-title')!.click(), 'open', { id: 'item:call', kind: 'todo' }],
    ['a click on the check box toggles the todo', () => block('item:call').querySelector<HTMLElement>('.plan-check')!.click(), 'toggle', { id: 'item:call', kind: 'todo' }],
    ['Enter on a focused block opens it', () => block('item:meet').dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true })), 'open', { id: 'item:meet', kind: 'event' }],
  ] as const)('%s', (_, act, which, expected) => {
    show(week(9), items);
    act();
    expect(opened[which]).toHaveBeenCalledTimes(1);
    expect(opened[which]).toHaveBeenCalledWith(expected);
    expect(opened[which === 'open' ? 'toggle' : 'open']).not.toHaveBeenCalled();
  });

  it.each([
    ['Enter on the check box', () => block('item:call').querySelector('.plan-check')!.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true }))],
    ['another key on a block', () => block('item:meet').dispatchEvent(new KeyboardEvent('keydown', { key: 'x', bubbles: true }))],
    ['a click on an empty column', () => root.querySelector<HTMLElement>('.plan-col')!.click()],
  ])('%s opens nothing', (_, act) => {
    show(week(9), items);
    act();
    expect(opened.open).not.toHaveBeenCalled();
    expect(opened.toggle).not.toHaveBeenCalled();
  });
});

describe('paging a week', () => {
  it('reuses the blocks in place and they open the new week\'s entries', () => {
    show(week(9), [entry('item:a', '2026-03-10')]);
    const before = root.querySelector<HTMLElement>('.plan-timed')!;
    show(week(16), [entry('item:b', '2026-03-17', { kind: 'todo', done: null, title: 'Call Ana' })]);
    const after = root.querySelector<HTMLElement>('.plan-timed')!;
    expect(after).toBe(before);
    expect(after.textContent).toContain('Call Ana');
    expect(root.querySelectorAll('.plan-timed')).toHaveLength(1);
    after.click();
    expect(opened.open).toHaveBeenCalledWith({ id: 'item:b', kind: 'todo' });
  });
});
