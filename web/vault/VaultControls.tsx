import type { VaultController } from './controller';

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

/** Theme switch, settings and lock: shown on the lock screen and in the workspace. */
export function VaultControls({ vault }: { vault: VaultController }) {
  const dark = vault.theme.value === 'dark';
  return (
    <div class="vault-controls" role="group" aria-label="Vault controls">
      <button
        type="button"
        class="vault-icon-button"
        aria-label="Switch colour theme"
        title={dark ? 'Use light theme' : 'Use dark theme'}
        aria-pressed={dark}
        onClick={() => vault.toggleTheme()}
      >
        {dark ? <Sun /> : <Moon />}
      </button>
      {vault.unlocked.value && (
        <button type="button" class="vault-text-button" onClick={() => vault.openSettings?.()}>
          Settings
        </button>
      )}
      {vault.unlocked.value && vault.protected.value && (
        <button type="button" class="vault-text-button" title="Lock · Ctrl/⌘ Shift L" onClick={() => void vault.lock()}>
          Lock
        </button>
      )}
    </div>
  );
}
