// @vitest-environment happy-dom
import { describe, expect, it } from 'vitest';
import { isSheetDeleteKey } from './deleteKey';

document.body.innerHTML = `<div id="sheet"><button id="plain">x</button><input id="field" /><div contenteditable="true"><p id="text">t</p></div></div>`;

const press = (targetId: string, init: KeyboardEventInit) => {
  let seen = false;
  const sheet = document.getElementById('sheet')!;
  const listen = (e: Event) => (seen = isSheetDeleteKey(e as KeyboardEvent));
  sheet.addEventListener('keydown', listen);
  document.getElementById(targetId)!.dispatchEvent(new KeyboardEvent('keydown', { bubbles: true, ...init }));
  sheet.removeEventListener('keydown', listen);
  return seen;
};

describe('the sheet delete key', () => {
  it.each([
    ['Ctrl+Backspace on a button', 'plain', { key: 'Backspace', ctrlKey: true }, true],
    ['⌘+Backspace on a button', 'plain', { key: 'Backspace', metaKey: true }, true],
    ['plain Backspace', 'plain', { key: 'Backspace' }, false],
    ['Ctrl+Shift+Backspace', 'plain', { key: 'Backspace', ctrlKey: true, shiftKey: true }, false],
    ['Ctrl+Delete', 'plain', { key: 'Delete', ctrlKey: true }, false],
    ['Ctrl+Backspace in a text field deletes a word instead', 'field', { key: 'Backspace', ctrlKey: true }, false],
    ['Ctrl+Backspace in the note text deletes a word instead', 'text', { key: 'Backspace', ctrlKey: true }, false],
  ] as const)('%s', (_, target, init, deletes) => {
    expect(press(target, init)).toBe(deletes);
  });
});
