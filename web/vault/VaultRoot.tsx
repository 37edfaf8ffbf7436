import { createContext, type ComponentChildren } from 'preact';
import { useContext, useEffect } from 'preact/hooks';
import type { VaultController } from './controller';
import { LockScreen } from './LockScreen';
import { PassphraseDialog } from './PassphraseDialog';
import { attachWindow } from './wiring';
import './vault.css';

const VaultContext = createContext<VaultController | null>(null);

/** The vault controller of this window, for views inside the unlocked workspace. */
export function useVault(): VaultController {
  const vault = useContext(VaultContext);
  if (!vault) throw new Error('useVault outside VaultRoot');
  return vault;
}

function LockCurtain({ vault }: { vault: VaultController }) {
  const error = vault.curtainError.value;
  return (
    <div class="vault-curtain" role="alertdialog" aria-modal="true" aria-label="Locking">
      {error ? (
        <div class="vault-card">
          <p role="alert">{error}</p>
          <button type="button" class="vault-primary" onClick={() => vault.returnToDraft()}>
            Return to your draft
          </button>
        </div>
      ) : (
        <p role="status">Saving and locking…</p>
      )}
    </div>
  );
}

/**
 * Opens the vault when mounted; shows loading, the lock screen, or the
 * workspace given as children once the vault is open.
 */
export function VaultRoot({ vault, children }: { vault: VaultController; children?: ComponentChildren }) {
  useEffect(() => {
    const detach = attachWindow(vault);
    void vault.start();
    return detach;
  }, [vault]);

  let content: ComponentChildren;
  if (vault.unlocked.value) {
    content = (
      <>
        <div class="vault-workspace" inert={vault.inert.value || vault.locking.value}>
          {children}
        </div>
        {vault.error.value && (
          <p class="vault-alert vault-floating" role="alert">
            {vault.error.value}
          </p>
        )}
        {vault.locking.value && <LockCurtain vault={vault} />}
      </>
    );
  } else if (vault.loading.value) {
    content = <main class="vault-loading">Opening contact window…</main>;
  } else {
    content = <LockScreen vault={vault} />;
  }
  return (
    <VaultContext.Provider value={vault}>
      {content}
      <PassphraseDialog prompt={vault.prompt} />
    </VaultContext.Provider>
  );
}
