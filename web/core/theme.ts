// The colour theme of the page. The stored preference lives inside the
// encrypted workspace, so a locked page cannot read it: it keeps the theme the
// page had before it locked (locking reloads the page), and otherwise follows
// the system's colour scheme.

import { signal, type ReadonlySignal } from '@preact/signals';

export type Theme = 'light' | 'dark';

const REMEMBERED = 'kesto-theme';

/** The theme a page starts with, before the workspace's own preference is known. */
export function startTheme(remembered: string | null, systemDark: boolean): Theme {
  if (remembered === 'light' || remembered === 'dark') return remembered;
  return systemDark ? 'dark' : 'light';
}

/** Reads the theme of this tab's last page, or null (storage may be unavailable). */
function rememberedTheme(): string | null {
  try {
    return sessionStorage.getItem(REMEMBERED);
  } catch {
    return null;
  }
}

export function pageStartTheme(): Theme {
  return startTheme(rememberedTheme(), globalThis.matchMedia?.('(prefers-color-scheme: dark)').matches ?? false);
}

/** Marks the page root and remembers the theme for the next page of this tab (only this tab, never on disk). */
export function applyPageTheme(theme: Theme): void {
  document.documentElement.setAttribute('data-theme', theme);
  try {
    sessionStorage.setItem(REMEMBERED, theme);
  } catch {
    // Without session storage the next page follows the system again.
  }
}

/** The page's theme: the theme buttons switch it, the open vault sets its stored preference. */
export class PageTheme {
  readonly theme = signal<Theme>('light');
  private remember: (theme: Theme) => void = () => undefined;

  constructor(private readonly mark: (theme: Theme) => void = applyPageTheme) {}

  /** Where a switched theme is stored (the workspace preference while the vault is open). */
  storeWith(remember: (theme: Theme) => void): void {
    this.remember = remember;
  }

  set(theme: Theme): void {
    this.theme.value = theme;
    this.mark(theme);
  }

  /** The theme button: switches, and stores the choice. */
  toggle(): void {
    const next: Theme = this.theme.peek() === 'dark' ? 'light' : 'dark';
    this.set(next);
    this.remember(next);
  }
}

/** A switched theme is a workspace preference: stored only while the vault is open. */
export function storeWhileOpen(unlocked: ReadonlySignal<boolean>, setPref: (key: string, value: unknown) => void) {
  return (theme: Theme) => {
    if (unlocked.peek()) setPref('theme', theme);
  };
}

/** The page's one theme. */
export const pageTheme = new PageTheme();
