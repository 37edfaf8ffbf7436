import { useEffect, useRef } from 'preact/hooks';
import type { VaultController } from './controller';
import { MAX_PASSPHRASE, MIN_PASSPHRASE } from './format';
import { VaultControls } from './VaultControls';

export const EDITION = {
  label: 'Rovivi',
  promise: 'Keep your connections close.',
  description: 'Contacts, relationship notes and gentle follow-ups.',
};

export function TopBar({ vault }: { vault: VaultController }) {
  return (
    <header class="vault-topbar">
      <span class="vault-wordmark">
        Brem <b>{EDITION.label}</b>
      </span>
      <VaultControls vault={vault} />
    </header>
  );
}

/** Asks for the passphrase of an existing vault, or for a new one when none exists yet. */
export function LockScreen({ vault }: { vault: VaultController }) {
  const creating = !vault.hasVault.value;
  const busy = vault.busy.value;
  const submitLabel = busy ? 'Opening your space…' : creating ? 'Create your private space' : 'Unlock your space';
  const error = vault.error.value;
  const passphrase = useRef<HTMLInputElement | null>(null);
  // The field was disabled while the attempt ran, which dropped focus to the page: give it back.
  useEffect(() => {
    if (!busy && error) passphrase.current?.focus();
  }, [busy, error]);
  return (
    <div class="vault-page">
      <TopBar vault={vault} />
      <main class="vault-lock">
        <section class="vault-card">
          <p class="vault-eyebrow">YOUR OWN LITTLE SPACE</p>
          <h1>{EDITION.promise}</h1>
          <p>{EDITION.description}</p>
          <form
            class="vault-form"
            onSubmit={(event) => {
              event.preventDefault();
              void vault.openOrCreate(false);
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
                value={vault.passphrase.value}
                onInput={(event) => (vault.passphrase.value = event.currentTarget.value)}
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
                    value={vault.confirm.value}
                    onInput={(event) => (vault.confirm.value = event.currentTarget.value)}
                    disabled={busy}
                  />
                </label>
                <p class="vault-hint">
                  Use at least 14 characters. Keep your passphrase safe: there is no account or password reset.
                </p>
              </>
            )}
            <button type="submit" class="vault-primary" disabled={!vault.ready.value || busy}>
              {submitLabel}
            </button>
          </form>
          {error && (
            <p class="vault-alert" role="alert">
              {error}
            </p>
          )}
          {vault.status.value && (
            <p class="vault-status" role="status">
              {vault.status.value}
            </p>
          )}
          <p class="vault-note">Encrypted on this device · Works offline · No account</p>
          <button
            type="button"
            class="vault-link"
            aria-expanded={vault.restoreOpen.value}
            onClick={() => (vault.restoreOpen.value = !vault.restoreOpen.value)}
          >
            Restore an encrypted backup
          </button>
        </section>
      </main>
    </div>
  );
}
