// The vault controller of a real page.

import { newDocument } from '../data/state/seed';
import { checkDocument } from '../data/state/check';
import { loadDocument } from '../data/state/load';
import type { WorkspaceDriver } from '../data/pipeline/port';
import { VaultController } from './controller';
import type { DocumentRules } from './documents';
import { VaultStore } from './store';

export const documentRules: DocumentRules = {
  newDocument,
  checkDocument: (document) => void checkDocument(document),
  loadDocument,
};

/** `savePending` tells whether leaving the page now would lose a save still to come. */
export function createBrowserVault(workspace: WorkspaceDriver, savePending?: () => boolean): VaultController {
  return new VaultController({
    ...(savePending ? { savePending } : {}),
    openStore: () => VaultStore.open(),
    rules: documentRules,
    workspace,
    reload: () => location.reload(),
    hidden: () => document.visibilityState === 'hidden',
    now: () => Date.now(),
    applyTheme: (theme) => document.documentElement.setAttribute('data-theme', theme),
    persist: () => {
      navigator.storage?.persist?.().catch(() => undefined);
    },
  });
}
