// The vault: encrypted local storage of the workspace, the session that holds
// its key (session/), and the lock screen (lockScreen/).

export { VaultSession, COULD_NOT_UNLOCK, type SessionEnv } from './session/session';
export { createBrowserVault, documentRules } from './session/browser';
export { LockScreenModel } from './lockScreen/model';
export { VaultRoot, useVault, useBackups } from './VaultRoot';
export { parseEnvelope, serializeEnvelope, deriveKey, newKey, encryptText, decryptText, type VaultEnvelope, type VaultKey } from './envelope';
export { VaultStore, CHANGED_ELSEWHERE, SAVE_FAILED, type DeviceAccess } from './store';
export { EDITION_KIND, DB_NAME, WRITE_LOCK } from './format';
