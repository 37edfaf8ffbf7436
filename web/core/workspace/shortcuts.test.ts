// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { layers, RANK, registerLayer } from '../overlays/layers';
import { handleShortcut, type ShortcutContext } from './shortcuts';
import { readPins } from './store';
import { readSizes } from './regions';

function press(key: string, init: KeyboardEventInit = {}, code = '') {
  const event = new KeyboardEvent('keydown', { key, code, bubbles: true, cancelable: true, ...init });
  return event;
}

let ctx: ShortcutContext;
let ran: string[];

beforeEach(() => {
  ran = [];
  document.body.innerHTML = '<input id="field"><div data-tab-pane="1"><input data-note-title id="title"><button id="in-pane">b</button></div>';
  const act = (id: string) => () => void ran.push(id);
  ctx = {
    actions: { undo: act('undo'), redo: act('redo'), help: act('help'), 'new-tab': act('new-tab'), rename: act('rename'), 'close-tab': () => false },
    inert: () => false,
    helpOpen: () => false,
    paletteOpen: () => false,
    closePalette: vi.fn(),
    openHelp: () => void ran.push('open-help'),
  };
});
afterEach(() => {
  layers.value = [];
});

describe('workspace shortcuts', () => {
  it.each([
    ['Ctrl+Shift+Z', press('Z', { ctrlKey: true, shiftKey: true }, 'KeyZ'), 'body', ['redo']],
    ['Ctrl+Y', press('y', { ctrlKey: true }, 'KeyY'), 'body', ['redo']],
    ['Ctrl+Z in a text field', press('z', { ctrlKey: true }, 'KeyZ'), 'field', []],
    ['Ctrl+T in a text field', press('t', { ctrlKey: true }, 'KeyT'), 'field', ['new-tab']],
    ['F2 outside a pane', press('F2', {}, 'F2'), 'field', []],
    ['F2 on a pane button', press('F2', {}, 'F2'), 'in-pane', ['rename']],
    ['F2 in the note title', press('F2', {}, 'F2'), 'title', ['rename']],
    ['F1', press('F1', {}, 'F1'), 'body', ['open-help']],
  ])('%s runs %j', (_name, event, focus, expected) => {
    document.getElementById(focus)?.focus();
    handleShortcut(event, ctx);
    expect(ran).toEqual(expected);
  });

  it('F1 while a menu is open does nothing and the key is consumed', () => {
    registerLayer(() => undefined, RANK.menu);
    const event = press('F1', {}, 'F1');
    handleShortcut(event, ctx);
    expect(ran).toEqual([]);
    expect(event.defaultPrevented).toBe(true);
  });

  it('a shortcut under an open sheet is consumed without effect', () => {
    registerLayer(() => undefined, RANK.sheet);
    const event = press('t', { ctrlKey: true }, 'KeyT');
    handleShortcut(event, ctx);
    expect(ran).toEqual([]);
    expect(event.defaultPrevented).toBe(true);
  });

  it('an action that declines leaves the key to the page', () => {
    const event = press('w', { ctrlKey: true }, 'KeyW');
    handleShortcut(event, ctx);
    expect(event.defaultPrevented).toBe(false);
  });

  it('nothing runs under the lock curtain or while the workspace is inert', () => {
    document.documentElement.setAttribute('data-lock-covered', '');
    handleShortcut(press('y', { ctrlKey: true }, 'KeyY'), ctx);
    document.documentElement.removeAttribute('data-lock-covered');
    handleShortcut(press('y', { ctrlKey: true }, 'KeyY'), { ...ctx, inert: () => true });
    expect(ran).toEqual([]);
  });
});

describe('stored workspace preferences', () => {
  it.each([
    [['note:a', 'note:b'], ['note:a', 'note:b']],
    [['note:a', 'note:a'], []],
    [['note:a', 'bad id'], []],
    [['NOTE:a'], []],
    ['note:a', []],
    [[1], []],
  ])('pins %j read as %j', (stored, pins) => {
    expect(readPins(stored)).toEqual(pins);
  });

  it('region sizes keep known keys with positive sizes only', () => {
    expect(
      readSizes({ tree: { size: 300 }, sheet: { size: 500, collapsed: true }, constructor: { size: 1 }, todoLane: { size: -4 }, x: { size: 3 } }),
    ).toEqual({ tree: { size: 300 }, sheet: { size: 500, collapsed: true } });
    expect(readSizes('tree')).toEqual({});
  });
});

describe('Ctrl/⌘+Z undoes the text or the last operation, never both', () => {
  function shadowField(): HTMLElement {
    const host = document.createElement('div');
    host.id = 'shadow-host';
    document.body.append(host);
    const root = host.attachShadow({ mode: 'open' });
    const inner = document.createElement('textarea');
    root.append(inner);
    inner.focus();
    return inner;
  }
  it.each([
    ['a text input', () => document.getElementById('field')!, false],
    ['a text area inside a shadow root', shadowField, false],
    ['an editable region', () => Object.assign(document.body.appendChild(document.createElement('div')), { contentEditable: 'true', tabIndex: -1 }), false],
    ['a button', () => document.getElementById('in-pane')!, true],
    ['the page itself', () => document.body, true],
  ])('from %s', (_name, focus, undoes) => {
    const element = focus();
    element.focus();
    const event = press('z', { ctrlKey: true }, 'KeyZ');
    element.dispatchEvent(event);
    handleShortcut(event, ctx);
    expect(ran).toEqual(undoes ? ['undo'] : []);
    // The field's own undo is the browser's default action: it must stay when the operation undo does not run.
    expect(event.defaultPrevented).toBe(undoes);
  });

  it('a key sent to a text field counts as typed there even when focus already moved', () => {
    const field = document.getElementById('field')!;
    document.getElementById('in-pane')!.focus();
    const event = press('z', { ctrlKey: true }, 'KeyZ');
    field.dispatchEvent(event);
    handleShortcut(event, ctx);
    expect(ran).toEqual([]);
  });
});
