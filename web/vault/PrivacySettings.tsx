import { useState } from 'preact/hooks';
import type { VaultController } from './controller';
import { errorText } from './host';

/** The settings page's "Privacy" section: the password protection switch. */
export function PrivacySettings({ vault }: { vault: VaultController }) {
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState('');
  const on = vault.protected.value;
  const busy = saving || vault.busy.value;

  const toggle = async () => {
    setSaving(true);
    setError('');
    try {
      await vault.setProtection(!on);
    } catch (failure) {
      setError(errorText(failure, 'Could not change password protection. Reopen the app and try again.'));
    } finally {
      setSaving(false);
    }
  };

  return (
    <section class="vault-privacy" aria-labelledby="vault-privacy-title">
      <h2 id="vault-privacy-title">Privacy</h2>
      <label class="vault-switch">
        <input type="checkbox" role="switch" checked={on} disabled={busy} onChange={() => void toggle()} />
        Password protection
      </label>
      <p>
        {on
          ? 'Your passphrase is required when opening the app.'
          : 'Opens automatically on this device. Anyone using this device profile can open your space.'}
      </p>
      <p>Backups stay encrypted. With protection off, you choose a passphrase when exporting.</p>
      {saving && <p role="status">Saving…</p>}
      {error && <p role="alert" class="vault-alert">{error}</p>}
    </section>
  );
}
