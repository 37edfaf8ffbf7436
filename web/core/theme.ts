// The colour theme of the page. The stored preference lives inside the
// encrypted workspace, so a locked page cannot read it: it keeps the theme the
// page had before it locked (locking reloads the page), and otherwise follows
// the system's colour scheme.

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
