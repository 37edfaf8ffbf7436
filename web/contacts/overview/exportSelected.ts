// Exporting the selected contacts as a CSV file, after saying plainly that
// the file leaves the encrypted vault.

import type { WorkspaceState } from '../../data/types';
import { contactsCsv, csvFileName } from '../csv';
import { contactEntry, localDay, type ContactEntry } from '../listing';

export interface ConfirmPort {
  (request: { title: string; text: string; confirm: string; danger?: boolean }): Promise<{ ok: boolean }>;
}

export interface ExportPorts {
  flushBefore(): Promise<void>;
  confirm: ConfirmPort;
  download(name: string, type: string, text: string): void;
  state(): WorkspaceState;
}

export function exportQuestion(count: number): string {
  const noun = count === 1 ? 'contact' : 'contacts';
  return `Export ${count} selected ${noun} as an unencrypted CSV file? Keep the downloaded copy somewhere safe.`;
}

/** Exports the listed contacts that are selected, in list order; resolves false when nothing was written. */
export async function exportSelected(listed: readonly ContactEntry[], selected: readonly string[], ports: ExportPorts): Promise<boolean> {
  await ports.flushBefore();
  const wanted = new Set(selected);
  const chosen = listed.filter((entry) => wanted.has(entry.id));
  if (chosen.length === 0) return false;
  const answer = await ports.confirm({ title: 'Export contacts?', text: exportQuestion(chosen.length), confirm: 'Export CSV' });
  if (!answer.ok) return false;
  // Read again after the flush, so that the file holds what was just saved.
  const state = ports.state();
  const rows = chosen.map((entry) => {
    const rec = state.recs.get(entry.id);
    const body = state.bodies.get(entry.id);
    const fresh = rec && rec.type === 'item' ? contactEntry(rec, body) : entry;
    return { title: fresh.title, details: fresh.details, notes: body ?? '' };
  });
  ports.download(csvFileName(localDay()), 'text/csv;charset=utf-8', contactsCsv(rows));
  return true;
}

/** Starts a browser download of a text; the object URL is revoked a second later. */
export function downloadText(name: string, type: string, text: string): void {
  downloadBlob(name, new Blob([text], { type }));
}

/** Starts a browser download through a link with the download name, never by navigating to the content. */
export function downloadBlob(name: string, blob: Blob): void {
  const url = URL.createObjectURL(blob);
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  link.rel = 'noopener';
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 1000);
}
