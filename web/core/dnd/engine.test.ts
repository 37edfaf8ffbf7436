// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { inbox, note, stateOf, todo } from '../../data/ops/executor.fixture';
import type { OpResult } from '../../data/ops/types';
import { announce, resetAnnouncements } from './announce';
import { edgeStep } from './autoScroll';
import { declareDraggable } from './declare';
import { CANCELLED, TARGET_GONE, cancelDrag, dragPhase } from './engine';
import { setDndEnv } from './env';
import { registerTargets, unregisterTarget } from './targets';
import type { DragSource, DropStep, TargetDefinition } from './types';

const state = stateOf([inbox, todo('todo:a', 'Alpha'), todo('todo:b', 'Beta'), todo('todo:c', 'Gamma'), note('item:n', 'A note')]);

const env = {
  dispatch: vi.fn(async (): Promise<OpResult | undefined> => ({ txId: 'tx1', undoable: true }) as OpResult),
  dispatchMany: vi.fn(async (): Promise<OpResult | undefined> => ({ txId: 'tx2', undoable: true }) as OpResult),
  toast: vi.fn(),
  refuse: vi.fn(),
  live: vi.fn(),
  touch: false,
};

let refusal: string | undefined;
let steps: DropStep[] = [];
const target: TargetDefinition = {
  id: 'test.list',
  accepts: ['todo'],
  can: () => refusal,
  label: () => 'Move here',
  ops: (ids) => (steps.length ? steps : ids.map((id) => ({ op: 'todo.move', args: { id } }))),
  done: (count) => (count > 1 ? `Moved ${count} todos` : ''),
};

let list: HTMLElement;
let other: HTMLElement;
let under: Element | null = null;
let clicks = 0;

function row(id: string, parent: HTMLElement, source: Partial<DragSource> = {}): HTMLElement {
  const element = document.createElement('li');
  element.innerHTML = `<button role="checkbox" aria-label="Done"></button><span>${id}</span>`;
  parent.append(element);
  declareDraggable(element, { id, ...source });
  return element;
}

function pointer(type: string, at: Element | Window, x: number, y: number, pointerType = 'mouse'): void {
  at.dispatchEvent(new PointerEvent(type, { bubbles: true, cancelable: true, button: 0, isPrimary: true, pointerId: 1, pointerType, clientX: x, clientY: y }));
}

/** Press at (100, 100) on the element, move by the given steps, each followed by a frame. */
function drag(element: Element, moves: [number, number][], pointerType = 'mouse'): void {
  pointer('pointerdown', element.querySelector('span') ?? element, 100, 100, pointerType);
  for (const [x, y] of moves) {
    pointer('pointermove', window, x, y, pointerType);
    vi.advanceTimersToNextFrame();
  }
}

function release(x = 100, y = 100): void {
  pointer('pointerup', window, x, y);
  // The click that follows a release.
  (under ?? document.body).dispatchEvent(new MouseEvent('click', { bubbles: true, cancelable: true }));
}

beforeEach(() => {
  vi.useFakeTimers();
  refusal = undefined;
  steps = [];
  clicks = 0;
  env.touch = false;
  for (const fn of [env.dispatch, env.dispatchMany, env.toast, env.refuse, env.live]) fn.mockClear();
  setDndEnv({
    state: () => state, today: () => '2026-03-10', now: () => '2026-03-10T09:30:00',
    dispatch: env.dispatch, dispatchMany: env.dispatchMany, toast: env.toast, refuse: env.refuse, live: env.live,
    touchAllowed: () => env.touch, moveMs: () => 0, flashMs: () => 0,
  });
  registerTargets([target]);
  resetAnnouncements();
  document.body.innerHTML = '';
  list = document.createElement('ul');
  list.dataset.dndTarget = 'test.list';
  list.dataset.dndKey = 'k';
  other = document.createElement('div');
  document.body.append(list, other);
  document.body.addEventListener('click', () => clicks++);
  under = list;
  document.elementFromPoint = () => under;
});

afterEach(() => {
  cancelDrag();
  unregisterTarget('test.list');
  setDndEnv();
  vi.useRealTimers();
});

const announced = () => env.live.mock.calls.map(([text]) => text);
const marks = () => [document.documentElement.dataset.dndMode, document.querySelectorAll('[data-dnd-source], [data-dnd-over], [data-dnd-dim], [data-dnd-layer]').length];

describe('pick-up', () => {
  it.each<[string, [number, number][], 'pending' | 'live', number]>([
    ['3 px and a release is a click', [[103, 100]], 'pending', 1],
    ['4 px starts a drag', [[100, 104]], 'live', 0],
    ['5 px is a drag, and its click is swallowed', [[103, 104]], 'live', 0],
  ])('%s', async (_name, moves, phase, clickCount) => {
    drag(row('todo:a', list), moves);
    expect(dragPhase()).toBe(phase);
    release();
    await vi.runAllTimersAsync();
    expect(clicks).toBe(clickCount);
  });

  it('never starts from a press on the checkbox', () => {
    const element = row('todo:a', list);
    pointer('pointerdown', element.querySelector('[role="checkbox"]')!, 100, 100);
    pointer('pointermove', window, 120, 130);
    expect(dragPhase()).toBe('idle');
  });

  it('announces the pick-up, marks the source and shows a ghost', () => {
    drag(row('todo:a', list), [[110, 110]]);
    expect(announced()).toEqual(['Picked up Alpha', 'Move here']);
    expect(document.querySelector('[data-dnd-id="todo:a"]')!.hasAttribute('data-dnd-source')).toBe(true);
    expect(document.querySelector('.dnd-ghost-title')!.textContent).toBe('Alpha');
  });

  it('takes the selection along when the row is part of it, else only the row', () => {
    const selected = () => ['todo:b', 'todo:c'];
    drag(row('todo:b', list, { group: selected }), [[110, 110]]);
    expect(document.querySelector('.dnd-ghost-count')!.textContent).toBe('2 todos');
    cancelDrag();
    drag(row('todo:a', list, { group: selected }), [[110, 110]]);
    expect(document.querySelector('.dnd-ghost-count')).toBeNull();
  });

  it('cancels at going live when a dragged record is gone', () => {
    drag(row('todo:gone', list), [[110, 110]]);
    expect(dragPhase()).toBe('idle');
    expect(marks()).toEqual([undefined, 0]);
  });
});

describe('touch', () => {
  it('with touch dragging off, a long press runs the row\'s long-press action and never lifts', () => {
    const longPress = vi.fn();
    drag(row('todo:a', list, { longPress }), [], 'touch');
    vi.advanceTimersByTime(399);
    expect(longPress).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(longPress).toHaveBeenCalledWith({ x: 100, y: 100 });
    expect(dragPhase()).toBe('idle');
  });

  it('with touch dragging on, a long press lifts; moving more than 8 px drags', () => {
    env.touch = true;
    const longPress = vi.fn();
    drag(row('todo:a', list, { longPress }), [], 'touch');
    vi.advanceTimersByTime(400);
    expect(dragPhase()).toBe('lifted');
    pointer('pointermove', window, 100, 108, 'touch');
    expect(dragPhase()).toBe('lifted');
    pointer('pointermove', window, 100, 112, 'touch');
    expect(dragPhase()).toBe('live');
    expect(longPress).not.toHaveBeenCalled();
  });

  it.each<[string, number, 'idle' | 'pending']>([
    ['moving more than 8 px before the long press scrolls instead', 9, 'idle'],
    ['a small tremble keeps the press', 8, 'pending'],
  ])('%s', (_name, dy, phase) => {
    env.touch = true;
    drag(row('todo:a', list), [[100, 100 + dy]], 'touch');
    expect(dragPhase()).toBe(phase);
  });

  it('lifted and released without moving runs the long-press action', () => {
    env.touch = true;
    const longPress = vi.fn();
    drag(row('todo:a', list, { longPress }), [], 'touch');
    vi.advanceTimersByTime(400);
    pointer('pointerup', window, 101, 101, 'touch');
    expect(longPress).toHaveBeenCalledTimes(1);
    expect(dragPhase()).toBe('idle');
  });
});

describe('drop', () => {
  it('runs one operation quietly and shows the result text with Undo', async () => {
    steps = [{ op: 'todo.plan', args: { id: 'todo:a', day: '2026-03-11' } }];
    target.done = () => 'Planned';
    drag(row('todo:a', list), [[110, 110]]);
    release(110, 110);
    await vi.runAllTimersAsync();
    target.done = (count) => (count > 1 ? `Moved ${count} todos` : '');
    expect(env.dispatch).toHaveBeenCalledWith('todo.plan', { id: 'todo:a', day: '2026-03-11' }, true);
    expect(env.toast).toHaveBeenCalledWith('Planned', 'tx1');
    expect(announced().at(-1)).toBe('Planned');
  });

  it('runs the operations of several todos as one change with the result text', async () => {
    drag(row('todo:b', list, { group: () => ['todo:b', 'todo:c'] }), [[110, 110]]);
    release(110, 110);
    await vi.runAllTimersAsync();
    expect(env.dispatchMany).toHaveBeenCalledWith(
      [{ op: 'todo.move', args: { id: 'todo:b' } }, { op: 'todo.move', args: { id: 'todo:c' } }], 'Moved 2 todos');
    expect(env.dispatch).not.toHaveBeenCalled();
  });

  it.each<[string, () => void, string | undefined]>([
    ['a refused drop shows its refusal', () => (refusal = 'Already there'), 'Already there'],
    ['a drop where no target takes it', () => (under = other), undefined],
    ['a target that vanished mid-drag', () => list.remove(), TARGET_GONE],
    ['a target whose definition is gone', () => unregisterTarget('test.list'), TARGET_GONE],
  ])('%s: nothing changes and no success toast', async (_name, arrange, reason) => {
    drag(row('todo:a', list), [[110, 110]]);
    arrange();
    pointer('pointermove', window, 116, 116);
    pointer('pointerup', window, 116, 116);
    await vi.runAllTimersAsync();
    expect(env.dispatch).not.toHaveBeenCalled();
    expect(env.dispatchMany).not.toHaveBeenCalled();
    expect(env.toast).not.toHaveBeenCalled();
    expect(env.refuse.mock.calls).toEqual(reason ? [[reason]] : []);
    expect(announced().at(-1)).toBe(CANCELLED);
    expect(marks()).toEqual([undefined, 0]);
  });

  it('a failed operation shows no result text', async () => {
    env.dispatch.mockResolvedValueOnce(undefined);
    target.done = () => 'Planned';
    drag(row('todo:a', list), [[110, 110]]);
    release(110, 110);
    await vi.runAllTimersAsync();
    target.done = (count) => (count > 1 ? `Moved ${count} todos` : '');
    expect(env.toast).not.toHaveBeenCalled();
    expect(announced()).not.toContain('Planned');
  });

  it('a read-only source is refused everywhere with its reason', async () => {
    drag(row('todo:a', list, { readOnly: 'This event comes from Google Calendar.' }), [[110, 110]]);
    expect(document.querySelector('.dnd-ghost-tag')!.textContent).toBe('⊘ This event comes from Google Calendar.');
    release(110, 110);
    await vi.runAllTimersAsync();
    expect(env.dispatch).not.toHaveBeenCalled();
    expect(env.refuse).toHaveBeenCalledWith('This event comes from Google Calendar.');
  });

  it('a target that takes other kinds is dimmed and takes nothing', async () => {
    const notes = document.createElement('div');
    notes.dataset.dndTarget = 'test.list';
    target.accepts = ['note'];
    document.body.append(notes);
    drag(row('todo:a', list), [[110, 110]]);
    expect(list.hasAttribute('data-dnd-dim')).toBe(true);
    release(110, 110);
    await vi.runAllTimersAsync();
    target.accepts = ['todo'];
    expect(env.dispatch).not.toHaveBeenCalled();
  });

  it('Escape leaves everything as it was', async () => {
    drag(row('todo:a', list), [[110, 110], [120, 130]]);
    window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }));
    await vi.runAllTimersAsync();
    expect(dragPhase()).toBe('idle');
    expect(env.dispatch).not.toHaveBeenCalled();
    expect(marks()).toEqual([undefined, 0]);
    expect(announced().at(-1)).toBe(CANCELLED);
  });

  it('a cancelled pointer ends like Escape', async () => {
    drag(row('todo:a', list), [[110, 110]]);
    pointer('pointercancel', window, 110, 110);
    await vi.runAllTimersAsync();
    expect([dragPhase(), env.dispatch.mock.calls.length, announced().at(-1)]).toEqual(['idle', 0, CANCELLED]);
  });
});

describe('announcements', () => {
  it('repeat a text only once its memory of 1500 ms has faded', () => {
    announce('Move to Doing');
    vi.advanceTimersByTime(1499);
    announce('Move to Doing');
    expect(announced()).toEqual(['Move to Doing']);
    vi.advanceTimersByTime(1);
    announce('Move to Doing');
    expect(announced()).toEqual(['Move to Doing', 'Move to Doing']);
  });

  it('hovering another container announces its label once', () => {
    const second = document.createElement('ul');
    second.dataset.dndTarget = 'test.list';
    second.dataset.dndKey = 'k2';
    document.body.append(second);
    drag(row('todo:a', list), [[110, 110], [110, 120]]);
    under = second;
    pointer('pointermove', window, 110, 200);
    vi.advanceTimersToNextFrame();
    expect(announced()).toEqual(['Picked up Alpha', 'Move here']);
    expect(second.dataset.dndOver).toBe('allowed');
    expect(list.dataset.dndOver).toBeUndefined();
  });
});

describe('auto-scroll', () => {
  it.each<[number, number]>([
    [300, 0],
    [100, -18],
    [130, -7],
    [490, 15],
    [500, 18],
  ])('a pointer at y=%i in a list from 100 to 500 scrolls by %i', (y, step) => {
    expect(edgeStep(y, 100, 500)).toBe(step);
  });

  it('scrolls the list while the pointer stays near its bottom edge', () => {
    const scroller = document.createElement('div');
    scroller.style.overflowY = 'auto';
    Object.defineProperty(scroller, 'scrollHeight', { value: 2000 });
    Object.defineProperty(scroller, 'clientHeight', { value: 400 });
    scroller.getBoundingClientRect = () => ({ top: 100, bottom: 500, left: 0, right: 300, width: 300, height: 400 }) as DOMRect;
    document.body.append(scroller);
    scroller.append(list);
    const frames = vi.spyOn(window, 'requestAnimationFrame');
    drag(row('todo:a', list), [[110, 495]]);
    for (let i = 0; i < 5; i++) vi.advanceTimersToNextFrame();
    expect(scroller.scrollTop).toBeGreaterThan(40);
    // About one frame asked per frame: the scroll never multiplies its own callbacks.
    expect(frames.mock.calls.length).toBeLessThan(10);
    frames.mockRestore();
    pointer('pointermove', window, 110, 300);
    vi.advanceTimersToNextFrame();
    const stopped = scroller.scrollTop;
    vi.advanceTimersToNextFrame();
    vi.advanceTimersToNextFrame();
    expect(scroller.scrollTop).toBe(stopped);
  });
});
