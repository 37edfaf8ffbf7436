// @vitest-environment happy-dom
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { todo } from '../../data/ops/executor.fixture';
import { todoView } from '../../data/model/views';
import type { TodoView } from '../../data/types';
import { openRow } from '../../todos/openRow';
import { onColumnKey } from './rowKeys';

const actions = vi.hoisted(() => ({ toggleTodo: vi.fn(), deleteTodo: vi.fn(), openWhen: vi.fn(), openSnoozeMenu: vi.fn(), openTodoMenu: vi.fn() }));
vi.mock('../../todos/todoActions', () => ({ toggleTodo: actions.toggleTodo, deleteTodo: actions.deleteTodo }));
vi.mock('../../todos/when/whenStore', () => ({ openWhen: actions.openWhen }));
vi.mock('../../todos/rowMenu', () => ({ openSnoozeMenu: actions.openSnoozeMenu, openTodoMenu: actions.openTodoMenu }));

const todos = ['a', 'b', 'c'].map((x) => todoView(todo(`todo:${x}`, x.toUpperCase()))!) as TodoView[];

function press(id: string, init: KeyboardEventInit, inside = ''): { focus: string | undefined; handled: boolean } {
  document.body.innerHTML = `<ul>${todos.map((t) => `<li data-todo="${t.id}" tabindex="0">${inside}</li>`).join('')}</ul>`;
  const row = document.querySelector<HTMLElement>(`[data-todo="${id}"]`)!;
  const target = row.querySelector<HTMLElement>('input') ?? row;
  let focus: string | undefined;
  const event = new KeyboardEvent('keydown', { bubbles: true, cancelable: true, ...init });
  target.addEventListener('keydown', (e) => onColumnKey(e, todos, (next) => (focus = next)));
  target.dispatchEvent(event);
  return { focus, handled: event.defaultPrevented };
}

beforeEach(() => {
  vi.clearAllMocks();
  openRow.value = undefined;
});

describe('keys on a row of the calendar todo list', () => {
  it.each([
    ['j moves down', 'todo:a', { key: 'j' }, 'todo:b'],
    ['↓ moves down', 'todo:b', { key: 'ArrowDown' }, 'todo:c'],
    ['k moves up', 'todo:c', { key: 'k' }, 'todo:b'],
    ['↑ on the first row stays', 'todo:a', { key: 'ArrowUp' }, undefined],
    ['j on the last row stays', 'todo:c', { key: 'j' }, undefined],
  ])('%s', (_, id, init, focus) => {
    expect(press(id, init).focus).toBe(focus);
  });

  it.each([
    ['d toggles done', { key: 'd' }, actions.toggleTodo],
    ['x toggles done', { key: 'x' }, actions.toggleTodo],
    ['w opens the date picker', { key: 'w' }, actions.openWhen],
    ['h offers the snooze choices', { key: 'h' }, actions.openSnoozeMenu],
    ['Ctrl+Backspace deletes', { key: 'Backspace', ctrlKey: true }, actions.deleteTodo],
    ['⌘+Backspace deletes', { key: 'Backspace', metaKey: true }, actions.deleteTodo],
    ['"." opens the menu', { key: '.' }, actions.openTodoMenu],
    ['Shift+F10 opens the menu', { key: 'F10', shiftKey: true }, actions.openTodoMenu],
    ['the Menu key opens the menu', { key: 'ContextMenu' }, actions.openTodoMenu],
  ])('%s', (_, init, action) => {
    expect(press('todo:b', init).handled).toBe(true);
    expect(action).toHaveBeenCalledTimes(1);
  });

  it.each([['Enter'], ['e']])('%s opens the row', (key) => {
    press('todo:b', { key });
    expect(openRow.value?.id).toBe('todo:b');
  });

  it.each([
    ['typed into a field of the row', 'todo:b', { key: 'd' }, '<input />'],
    ['Ctrl+D is the browser’s', 'todo:b', { key: 'd', ctrlKey: true }, ''],
    ['plain Backspace', 'todo:b', { key: 'Backspace' }, ''],
  ])('nothing happens when %s', (_, id, init, inside) => {
    expect(press(id, init, inside).handled).toBe(false);
    for (const action of Object.values(actions)) expect(action).not.toHaveBeenCalled();
  });
});
