// The vault session and lock screen of a real page.

import { newDocument } from '../../data/state/seed';
import { checkDocument } from '../../data/state/check';
import { loadDocument } from '../../data/state/load';
import { loadAfterDeltas } from '../../data/state/loadDeltas';
import type { WorkspaceDriver } from '../../data/pipeline/port';
import { deviceSecrets } from '../../host';
import type { DocumentRules } from '../documents';
import { DB_NAME } from '../format';
import { vaultKeyring } from '../keyring';
import { LockScreenModel } from '../lockScreen/model';
import { VaultStore } from '../store';
import { VaultSession, type SessionEnv } from './session';

export const documentRules: DocumentRules = {
  newDocument,
  checkDocument: (document) => void checkDocument(document),
  loadDocument,
  loadChanges: loadAfterDeltas,
};

const hidden = () => document.visibilityState === 'hidden';

/** What the page decides beside the vault: the theme it shows, and whether a save is still to come. */
export type PageHooks = Pick<SessionEnv, 'applyTheme' | 'savePending'>;

export function createBrowserVault(workspace: WorkspaceDriver, page: PageHooks): { session: VaultSession; screen: LockScreenModel } {
  const session = new VaultSession({
    ...page,
    openStore: () => VaultStore.open(),
    rules: documentRules,
    workspace,
    reload: () => location.reload(),
    hidden,
    now: () => Date.now(),
    persist: () => {
      navigator.storage?.persist?.().catch(() => undefined);
    },
    // Outside the app window every call fails as a missing keyring.
    keyring: vaultKeyring(deviceSecrets(), DB_NAME),
  });
  return { session, screen: new LockScreenModel(session, hidden) };
}
