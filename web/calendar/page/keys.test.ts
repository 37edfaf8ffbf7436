// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { resetKeys, startKeys } from '../../core/keys/dispatcher';
import { bindPageKeys } from './keys';

let stop: () => void;
const actions = { view: vi.fn(), today: vi.fn(), step: vi.fn() };

beforeEach(() => {
  document.body.innerHTML = `
    <input id="quick" />
    <div role="dialog"><button id="in-sheet">x</button></div>
    <div class="when-popover-host"><button id="in-popover">y</button></div>
    <button id="plain">z</button>`;
  stop = startKeys(document);
  bindPageKeys(actions);
  vi.clearAllMocks();
});

afterEach(() => {
  stop();
  resetKeys();
});

function press(focus: string, key: string): void {
  const element = document.getElementById(focus)!;
  element.focus();
  element.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true }));
}

describe('page keys', () => {
  it.each([
    ['1', () => expect(actions.view).toHaveBeenCalledWith('day')],
    ['2', () => expect(actions.view).toHaveBeenCalledWith('week')],
    ['3', () => expect(actions.view).toHaveBeenCalledWith('month')],
    ['t', () => expect(actions.today).toHaveBeenCalled()],
    ['ArrowLeft', () => expect(actions.step).toHaveBeenCalledWith(-1)],
    ['ArrowRight', () => expect(actions.step).toHaveBeenCalledWith(1)],
  ])('%s works with focus on the page', (key, check) => {
    press('plain', key);
    check();
  });

  it.each([
    ['typing in quick add', 'quick'],
    ['inside a sheet', 'in-sheet'],
    ['inside the when popover', 'in-popover'],
  ])('never fire while %s', (_name, focus) => {
    for (const key of ['1', '2', '3', 't', 'ArrowLeft', 'ArrowRight']) press(focus, key);
    expect([actions.view, actions.today, actions.step].map((fn) => fn.mock.calls.length)).toEqual([0, 0, 0]);
  });
});
