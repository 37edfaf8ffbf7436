import { createContext, type ComponentChildren } from 'preact';
import { useContext, useEffect } from 'preact/hooks';
import { LockScreen } from './lockScreen/LockScreen';
import type { LockScreenModel } from './lockScreen/model';
import type { ThemeSwitch } from './lockScreen/VaultControls';
import { PassphraseDialog } from './PassphraseDialog';
import type { VaultSession } from './session/session';
import { attachWindow } from './session/wiring';
import type { Backups } from './backup/backups';
import type { RestoreModel } from './backup/restore';
import { RestoreDialog } from './backup/RestoreDialog';
import './vault.css';

const VaultContext = createContext<VaultSession | null>(null);

const BackupContext = createContext<{ backups: Backups; restore: RestoreModel } | null>(null);

/** This window's backups and restore dialog, when the page has them. */
export function useBackups(): { backups: Backups; restore: RestoreModel } | null {
  return useContext(BackupContext);
}

/** The vault session of this window, for views inside the unlocked workspace. */
export function useVault(): VaultSession {
  const vault = useContext(VaultContext);
  if (!vault) throw new Error('useVault outside VaultRoot');
  return vault;
}

function LockCurtain({ session }: { session: VaultSession }) {
  const error = session.curtainError.value;
  return (
    <div class="vault-curtain" role="alertdialog" aria-modal="true" aria-label="Locking">
      {error ? (
        <div class="vault-card">
          <p role="alert">{error}</p>
          <button type="button" class="vault-primary" onClick={() => session.returnToDraft()}>
            Return to your draft
          </button>
        </div>
      ) : (
        <p role="status">Saving and locking…</p>
      )}
    </div>
  );
}

export interface VaultRootProps {
  session: VaultSession;
  screen: LockScreenModel;
  theme: ThemeSwitch;
  backups?: { backups: Backups; restore: RestoreModel } | undefined;
  children?: ComponentChildren;
}

/**
 * Opens the vault when mounted; shows loading, the lock screen, or the
 * workspace given as children once the vault is open.
 */
export function VaultRoot({ session, screen, theme, backups, children }: VaultRootProps) {
  useEffect(() => {
    const detach = attachWindow(session, screen);
    void screen.start();
    return detach;
  }, [session, screen]);

  let content: ComponentChildren;
  if (session.unlocked.value) {
    content = (
      <>
        <div class="vault-workspace" inert={session.inert.value || session.locking.value}>
          {children}
        </div>
        {session.alert.value && (
          <p class="vault-alert vault-floating" role="alert">
            {session.alert.value}
          </p>
        )}
        {session.locking.value && <LockCurtain session={session} />}
      </>
    );
  } else if (screen.loading.value) {
    content = <main class="vault-loading">Opening contact window…</main>;
  } else {
    content = <LockScreen screen={screen} theme={theme} onRestore={backups && (() => backups.restore.toggle())} />;
  }
  return (
    <VaultContext.Provider value={session}>
      <BackupContext.Provider value={backups ?? null}>
        {content}
        {backups && <RestoreDialog model={backups.restore} />}
        <PassphraseDialog prompt={session.prompt} />
      </BackupContext.Provider>
    </VaultContext.Provider>
  );
}
