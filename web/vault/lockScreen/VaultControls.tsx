import type { ReadonlySignal } from '@preact/signals';

/** The page's theme as the lock screen's button switches it. */
export interface ThemeSwitch {
  readonly theme: ReadonlySignal<'light' | 'dark'>;
  toggle(): void;
}

function Sun() {
  return (
    <svg viewBox="0 0 24 24" width="18" height="18" aria-hidden="true" fill="none" stroke="currentColor" stroke-width="2">
      <circle cx="12" cy="12" r="4" />
      <path d="M12 2v2M12 20v2M4.9 4.9l1.4 1.4M17.7 17.7l1.4 1.4M2 12h2M20 12h2M4.9 19.1l1.4-1.4M17.7 6.3l1.4-1.4" />
    </svg>
  );
}

function Moon() {
  return (
    <svg viewBox="0 0 24 24" width="18" height="18" aria-hidden="true" fill="none" stroke="currentColor" stroke-width="2">
      <path d="M21 12.8A9 9 0 1 1 11.2 3a7 7 0 0 0 9.8 9.8z" />
    </svg>
  );
}

/** The lock screen's controls: the theme switch (settings and locking live in the open workspace's rail). */
export function VaultControls({ theme }: { theme: ThemeSwitch }) {
  const dark = theme.theme.value === 'dark';
  return (
    <div class="vault-controls" role="group" aria-label="Vault controls">
      <button
        type="button"
        class="vault-icon-button"
        aria-label="Switch colour theme"
        title={dark ? 'Use light theme' : 'Use dark theme'}
        aria-pressed={dark}
        onClick={() => theme.toggle()}
      >
        {dark ? <Sun /> : <Moon />}
      </button>
    </div>
  );
}
