// The vault: encrypted local storage of the workspace, unlock and locking.

export { VaultController, COULD_NOT_UNLOCK, type ControllerEnv, type SessionHooks, type Theme } from './controller';
export { createBrowserVault, documentRules } from './browser';
export { VaultRoot, useVault } from './VaultRoot';
export { VaultControls } from './VaultControls';
export { LockScreen, TopBar } from './LockScreen';
export { parseEnvelope, serializeEnvelope, deriveKey, newKey, encryptText, decryptText, type VaultEnvelope, type VaultKey } from './envelope';
export { VaultStore, CHANGED_ELSEWHERE, SAVE_FAILED, type DeviceAccess } from './store';
export { EDITION_KIND, DB_NAME, WRITE_LOCK } from './format';
