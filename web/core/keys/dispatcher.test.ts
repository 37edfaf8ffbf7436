// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { bindKey, bindKeys, handleKey, resetKeys } from './dispatcher';

function key(key: string, init: KeyboardEventInit = {}, target: Element = document.activeElement ?? document.body) {
  const event = new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true, ...init });
  Object.defineProperty(event, 'target', { value: target });
  handleKey(event, Date.now(), false);
  return event;
}

let input: HTMLInputElement;
let box: HTMLDivElement;

beforeEach(() => {
  document.body.innerHTML = '<div id="box" tabindex="0"><button id="inside">x</button></div><input id="field">';
  input = document.getElementById('field') as HTMLInputElement;
  box = document.getElementById('box') as HTMLDivElement;
});
afterEach(() => {
  resetKeys();
  document.documentElement.removeAttribute('data-lock-covered');
});

describe('text fields', () => {
  it.each([
    ['e', 'e', {}, false, false],
    ['mod+k', 'k', { ctrlKey: true }, false, true],
    ['escape', 'Escape', {}, false, true],
    ['f2', 'F2', {}, false, true],
    ['mod+backspace', 'Backspace', { ctrlKey: true }, false, false],
    ['mod+backspace', 'Backspace', { ctrlKey: true }, true, true],
    ['e', 'e', {}, true, true],
  ])('a global %s binding runs in a text field (allowInInput %s): %s', (combo, pressed, init, allowInInput, runs) => {
    const fn = vi.fn();
    bindKey(combo, fn, { allowInInput });
    input.focus();
    key(pressed, init, input);
    expect(fn).toHaveBeenCalledTimes(runs ? 1 : 0);
  });
});

describe('order and scope', () => {
  it('a scoped binding of the focused element wins over a global one and stops the key', () => {
    const global = vi.fn();
    const scoped = vi.fn();
    bindKey('x', global);
    bindKeys(box, { x: scoped });
    (document.getElementById('inside') as HTMLButtonElement).focus();
    const event = key('x');
    expect(scoped).toHaveBeenCalledOnce();
    expect(global).not.toHaveBeenCalled();
    expect(event.defaultPrevented).toBe(true);
  });

  it('a binding that declines leaves the default action but still ends the search', () => {
    const older = vi.fn();
    bindKey('x', older);
    bindKey('x', () => false);
    const event = key('x', {}, document.body);
    expect(event.defaultPrevented).toBe(false);
    expect(older).not.toHaveBeenCalled();
  });

  it('scopes outside the focus are skipped, and a removed binding is gone', () => {
    const scoped = vi.fn();
    const global = vi.fn();
    bindKeys(box, { x: scoped });
    const remove = bindKey('x', global);
    input.focus();
    key('x', { ctrlKey: true }, input);
    key('x', {}, document.body);
    expect(scoped).not.toHaveBeenCalled();
    remove();
    key('x', {}, document.body);
    expect(global).toHaveBeenCalledTimes(0);
  });

  it('a lone g outside text fields is consumed, and inside one it types', () => {
    document.body.focus();
    expect(key('g', {}, document.body).defaultPrevented).toBe(true);
    input.focus();
    expect(key('g', {}, input).defaultPrevented).toBe(false);
  });

  it('a g chord reaches a chord binding', () => {
    const fn = vi.fn();
    bindKey('g t', fn);
    key('g', {}, document.body);
    key('t', {}, document.body);
    expect(fn).toHaveBeenCalledOnce();
  });
});

describe('the lock curtain', () => {
  it.each([
    [false, false],
    [true, true],
    ['only' as const, true],
  ])('a binding with covered %s runs while covered: %s', (covered, runsCovered) => {
    const fn = vi.fn();
    bindKey('mod+shift+l', fn, { covered });
    document.documentElement.setAttribute('data-lock-covered', '');
    key('L', { ctrlKey: true, shiftKey: true }, document.body);
    expect(fn).toHaveBeenCalledTimes(runsCovered ? 1 : 0);
  });

  it('a covered-only binding does not run while uncovered', () => {
    const fn = vi.fn();
    bindKey('x', fn, { covered: 'only' });
    key('x', {}, document.body);
    expect(fn).not.toHaveBeenCalled();
  });
});
