// The name a backup file is saved under.

/** "brem-people-<YYYY-MM-DD>.kesto", the date being the export's UTC calendar date. */
export function backupFileName(now: Date): string {
  return `brem-people-${now.toISOString().slice(0, 10)}.kesto`;
}

export const BACKUP_TYPE = 'application/json';
