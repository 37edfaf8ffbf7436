import { useEffect, useRef } from 'preact/hooks';
import { MAX_PASSPHRASE, MIN_PASSPHRASE } from '../format';
import type { LockScreenModel } from './model';
import { VaultControls, type ThemeSwitch } from './VaultControls';

export const EDITION = {
  label: 'Rovivi',
  promise: 'Keep your connections close.',
  description: 'Contacts, relationship notes and gentle follow-ups.',
};

export function TopBar({ theme }: { theme: ThemeSwitch }) {
  return (
    <header class="vault-topbar">
      <span class="vault-wordmark">
        Brem <b>{EDITION.label}</b>
      </span>
      <VaultControls theme={theme} />
    </header>
  );
}

/** Asks for the passphrase of an existing vault, or for a new one when none exists yet. */
export function LockScreen({ screen, theme, onRestore }: { screen: LockScreenModel; theme: ThemeSwitch; onRestore?: (() => void) | undefined }) {
  const creating = !screen.session.hasVault.value;
  const busy = screen.busy.value;
  const submitLabel = busy ? 'Opening your space…' : creating ? 'Create your private space' : 'Unlock your space';
  const error = screen.error.value;
  const passphrase = useRef<HTMLInputElement | null>(null);
  // The field was disabled while the attempt ran, which dropped focus to the page: give it back.
  useEffect(() => {
    if (!busy && error) passphrase.current?.focus();
  }, [busy, error]);
  return (
    <div class="vault-page">
      <TopBar theme={theme} />
      <main class="vault-lock">
        <section class="vault-card">
          <p class="vault-eyebrow">YOUR OWN LITTLE SPACE</p>
          <h1>{EDITION.promise}</h1>
          <p>{EDITION.description}</p>
          <form
            class="vault-form"
            onSubmit={(event) => {
              event.preventDefault();
              void screen.submit();
            }}
          >
            <label>
              Passphrase
              <input
                ref={passphrase}
                type="password"
                name="passphrase"
                required
                maxLength={MAX_PASSPHRASE}
                minLength={creating ? MIN_PASSPHRASE : 1}
                autoComplete={creating ? 'new-password' : 'current-password'}
                value={screen.passphrase.value}
                onInput={(event) => (screen.passphrase.value = event.currentTarget.value)}
                disabled={busy}
                autoFocus
              />
            </label>
            {creating && (
              <>
                <label>
                  Repeat passphrase
                  <input
                    type="password"
                    name="confirm"
                    required
                    minLength={MIN_PASSPHRASE}
                    maxLength={MAX_PASSPHRASE}
                    autoComplete="new-password"
                    value={screen.confirm.value}
                    onInput={(event) => (screen.confirm.value = event.currentTarget.value)}
                    disabled={busy}
                  />
                </label>
                <p class="vault-hint">
                  Use at least 14 characters. Keep your passphrase safe: there is no account or password reset.
                </p>
              </>
            )}
            <button type="submit" class="vault-primary" disabled={!screen.session.ready.value || busy}>
              {submitLabel}
            </button>
          </form>
          {error && (
            <p class="vault-alert" role="alert">
              {error}
            </p>
          )}
          <p class="vault-note">Encrypted on this device · Works offline · No account</p>
          {onRestore && (
            <button type="button" class="vault-text-button vault-restore" onClick={onRestore}>
              Restore an encrypted backup
            </button>
          )}
        </section>
      </main>
    </div>
  );
}
