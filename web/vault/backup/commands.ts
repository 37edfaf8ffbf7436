// The vault's commands as the workspace offers them (palette, pane menu).

import { signal } from '@preact/signals';
import { errorText } from '../../host';
import type { VaultSession } from '../session/session';
import type { Backups } from './backups';
import type { RestoreModel } from './restore';

export interface VaultCommand {
  id: string;
  label: string;
  group: 'Commands';
  icon: string;
  hint?: string;
  run(): void;
}

/** The commands of this window's vault; empty until the page registers them. */
export const vaultCommands = signal<readonly VaultCommand[]>([]);

export function backupCommands(session: VaultSession, backups: Backups, restore: RestoreModel): VaultCommand[] {
  return [
    {
      id: 'backup',
      label: 'Back up',
      group: 'Commands',
      icon: 'download',
      run: () =>
        void backups.exportBackup(true).catch((error: unknown) => {
          session.alert.value = errorText(error, 'Backup failed');
        }),
    },
    { id: 'import', label: 'Restore backup', group: 'Commands', icon: 'upload', run: () => restore.openRestore() },
    { id: 'lock', label: 'Lock', group: 'Commands', icon: 'lock', hint: 'Ctrl/⌘ Shift L', run: () => void session.lockOrProtect() },
  ];
}
