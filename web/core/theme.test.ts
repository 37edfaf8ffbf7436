import { describe, expect, it } from 'vitest';
import { startTheme } from './theme';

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
