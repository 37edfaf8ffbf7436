// Encrypted backups: export, restore, and undoing a restore.

import { toast } from '../../core/overlays/toasts';
import type { VaultSession } from '../session/session';
import { Backups } from './backups';
import { RestoreModel } from './restore';
import { saveFile } from './saveFile';

export { Backups, EXPORT_STARTED } from './backups';
export { RestoreModel, RESTORE_FAILED, RESTORED } from './restore';
export { RestoreDialog } from './RestoreDialog';
export { backupFileName } from './fileName';
export { backupCommands, vaultCommands, type VaultCommand } from './commands';

/** The backups of a real page: files go through the download path, statuses show as toasts. */
export function createBrowserBackups(session: VaultSession): { backups: Backups; restore: RestoreModel } {
  const backups = new Backups(session, {
    save: (name, type, text) => saveFile(name, type, text),
    now: () => new Date(),
    announce: (text) => void toast(text),
    reload: () => location.reload(),
  });
  return { backups, restore: new RestoreModel(backups) };
}
