import { signal } from '@preact/signals';
import { describe, expect, it } from 'vitest';
import { PageTheme, startTheme, storeWhileOpen } from './theme';

describe('startTheme', () => {
  it.each([
    ['the theme the page had before it locked', 'dark', false, 'dark'],
    ['a light theme over a dark system', 'light', true, 'light'],
    ['the system, when nothing is remembered', null, true, 'dark'],
    ['the system, when the remembered value is damaged', 'purple', false, 'light'],
  ] as const)('follows %s', (_name, remembered, systemDark, expected) => {
    expect(startTheme(remembered, systemDark)).toBe(expected);
  });
});

describe('PageTheme', () => {
  it('marks the page and stores the choice only while open', () => {
    const marks: string[] = [];
    const prefs: Record<string, unknown> = {};
    const unlocked = signal(false);
    const theme = new PageTheme((t) => void marks.push(t));
    theme.storeWith(storeWhileOpen(unlocked, (key, value) => (prefs[key] = value)));
    theme.toggle();
    expect(prefs).toEqual({});
    unlocked.value = true;
    theme.toggle();
    expect(marks.at(-1)).toBe(theme.theme.value);
    expect(prefs).toEqual({ theme: theme.theme.value });
  });
});
