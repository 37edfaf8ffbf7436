import { describe, expect, it } from 'vitest';
import { describeKeys, detectApple, displayKeys, normaliseKey, parseCombo, shortcutCombo, type KeyLike } from './combo';
import { shortcutFor } from './shortcuts';

const press = (key: string, mods: Partial<KeyLike> = {}, code = ''): KeyLike => ({
  key,
  code,
  ctrlKey: false,
  metaKey: false,
  altKey: false,
  shiftKey: false,
  ...mods,
});

describe('normaliseKey', () => {
  it.each([
    ['letter with Ctrl', press('k', { ctrlKey: true }, 'KeyK'), false, 'mod+k'],
    ['capital letter with Ctrl+Shift', press('Z', { ctrlKey: true, shiftKey: true }, 'KeyZ'), false, 'mod+shift+z'],
    ['Meta is mod on Apple', press('k', { metaKey: true }, 'KeyK'), true, 'mod+k'],
    ['Ctrl is not mod on Apple', press('k', { ctrlKey: true }, 'KeyK'), true, 'k'],
    ['backslash by its code while mod is held', press('\\', { ctrlKey: true }, 'Backslash'), false, 'mod+backslash'],
    ['comma by its code under another layout', press('ž', { ctrlKey: true }, 'Comma'), false, 'mod+comma'],
    ['backslash alone keeps its character', press('\\', {}, 'Backslash'), false, '\\'],
    ['shifted punctuation drops shift', press('!', { shiftKey: true }, 'Digit1'), false, '!'],
    ['question mark drops shift', press('?', { shiftKey: true }, 'Slash'), false, '?'],
    ['shift tab keeps shift', press('Tab', { ctrlKey: true, shiftKey: true }, 'Tab'), false, 'mod+shift+tab'],
    ['space is named', press(' ', { shiftKey: true }, 'Space'), false, 'shift+space'],
    ['function key', press('F6', { shiftKey: true }, 'F6'), false, 'shift+f6'],
    ['accented letter keeps shift', press('Č', { shiftKey: true }, 'Semicolon'), false, 'shift+č'],
    ['Option letter on Apple uses the letter', press('Ï', { metaKey: true, altKey: true, shiftKey: true }, 'KeyF'), true, 'mod+alt+shift+f'],
  ])('%s', (_name, event, apple, combo) => {
    expect(normaliseKey(event, apple)).toBe(combo);
  });
});

describe('written combinations', () => {
  it.each([
    ['Shift+Mod+K', 'mod+shift+k'],
    ['shift+alt+mod+x', 'mod+alt+shift+x'],
    ['g  t', 'g t'],
    ['mod++', 'mod++'],
  ])('parseCombo(%j) is %j', (text, combo) => {
    expect(parseCombo(text)).toBe(combo);
  });

  it.each([
    ['Mod-,', 'mod+comma', 'settings'],
    ['Mod-Shift-\\', 'mod+shift+backslash', 'split'],
    ['Mod-Alt-\\', 'mod+alt+backslash', 'details'],
    ['Mod-Alt-Shift-f', 'mod+alt+shift+f', 'focus-mode'],
    ['Mod-y', 'mod+y', 'redo'],
    ['Mod-Shift-n', 'mod+shift+n', 'new-note'],
    ['Shift-F6', 'shift+f6', 'region-previous'],
  ])('the shortcut %j is found by the events that type it', (written, combo, id) => {
    expect(shortcutCombo(written)).toBe(combo);
    expect(shortcutFor(combo)?.id).toBe(id);
  });

  it('help and redo are reached by the key events a user presses', () => {
    expect(shortcutFor(normaliseKey(press('F1', {}, 'F1'), false))?.id).toBe('help');
    expect(shortcutFor(normaliseKey(press('Z', { ctrlKey: true, shiftKey: true }, 'KeyZ'), false))?.id).toBe('redo');
    expect(shortcutFor(normaliseKey(press('\\', { ctrlKey: true }, 'Backslash'), false))?.id).toBe('navigation');
  });
});

describe('key caps', () => {
  it.each([
    ['mod+shift+z', false, ['Ctrl', '⇧', 'Z']],
    ['mod+alt+backslash', true, ['⌘', '⌥', '\\']],
    ['escape', false, ['esc']],
    ['arrowup', false, ['↑']],
  ])('displayKeys(%j)', (combo, apple, caps) => {
    expect(displayKeys(combo, apple)).toEqual(caps);
  });

  it('describes keys with names for the help dialog', () => {
    expect(describeKeys('mod+shift+tab', false)).toBe('Ctrl + Shift + ⇥');
    expect(describeKeys('mod+comma', true)).toBe('⌘ + ,');
  });

  it.each([
    [{ platform: 'MacIntel' }, true],
    [{ platform: '', userAgent: 'Mozilla/5.0 (iPad; CPU OS 17_0)' }, true],
    [{ platform: 'Linux x86_64', userAgent: 'X11' }, false],
  ])('platform %j is Apple: %s', (nav, apple) => {
    expect(detectApple(nav)).toBe(apple);
  });
});
