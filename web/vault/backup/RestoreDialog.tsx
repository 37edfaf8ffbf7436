import { useEffect, useRef } from 'preact/hooks';
import { trapFocus } from '../../core/overlays/trapFocus';
import type { RestoreModel } from './restore';

/** "Restore an encrypted backup": modal; Escape, a click outside or Cancel close it unless a restore runs. */
export function RestoreDialog({ model }: { model: RestoreModel }) {
  const dialog = useRef<HTMLDivElement>(null);
  const shown = model.shown.value;
  useEffect(() => {
    if (!shown || !dialog.current) return;
    return trapFocus(dialog.current, () => model.closeRestore());
  }, [shown, model]);
  if (!shown) return null;
  const busy = model.busy.value;
  const lockedOut = model.lockedOut();
  return (
    <div
      class="vault-backdrop"
      onMouseDown={(event) => {
        if (event.target === event.currentTarget) model.closeRestore();
      }}
    >
      <div ref={dialog} class="vault-dialog" role="dialog" aria-modal="true" aria-labelledby="vault-restore-title">
        <form
          onSubmit={(event) => {
            event.preventDefault();
            void model.restore();
          }}
        >
          <h2 id="vault-restore-title">Restore an encrypted backup</h2>
          <p>{lockedOut ? 'Unlock your current vault first.' : 'This replaces this app’s vault. A backup of the existing vault downloads first.'}</p>
          <label>
            Backup file
            <input
              type="file"
              accept=".kesto,application/json"
              disabled={busy}
              onChange={(event) => (model.file.value = event.currentTarget.files?.[0] ?? null)}
            />
          </label>
          <label>
            Backup passphrase
            <input
              type="password"
              required
              autoComplete="off"
              disabled={busy}
              value={model.passphrase.value}
              onInput={(event) => (model.passphrase.value = event.currentTarget.value)}
            />
          </label>
          <label class="vault-check">
            <input
              type="checkbox"
              disabled={busy}
              checked={model.confirmed.value}
              onChange={(event) => (model.confirmed.value = event.currentTarget.checked)}
            />
            I understand this replaces the current vault
          </label>
          {model.error.value && (
            <p class="vault-alert" role="alert">
              {model.error.value}
            </p>
          )}
          <div class="vault-actions">
            <button type="submit" class="vault-primary" disabled={busy || lockedOut || !model.file.value || !model.confirmed.value}>
              Restore backup
            </button>
            <button type="button" disabled={busy} onClick={() => model.closeRestore()}>
              Cancel
            </button>
          </div>
        </form>
      </div>
    </div>
  );
}
