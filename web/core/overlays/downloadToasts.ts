// Downloads in the app window are written straight to the download folder, so
// the host tells the page where each went (or that it failed) and the page says
// so in a toast. A plain browser shows its own download UI and sends neither event.

import { toast } from './toasts';

export const DOWNLOAD_SAVED = 'kesto-download-saved';
export const DOWNLOAD_FAILED = 'kesto-download-failed';

function text(detail: unknown, key: string): string {
  if (!detail || typeof detail !== 'object' || !Object.hasOwn(detail, key)) return '';
  const value = (detail as Record<string, unknown>)[key];
  return typeof value === 'string' ? value.trim() : '';
}

/** "Saved brem-people-2026-12-16.csv in /home/ana/Downloads", as far as the host named them. */
export function savedText(detail: unknown): string {
  const name = text(detail, 'name');
  const folder = text(detail, 'folder');
  if (!name) return folder ? `Saved the download in ${folder}` : 'Saved the download';
  return folder ? `Saved ${name} in ${folder}` : `Saved ${name}`;
}

export function failedText(detail: unknown): string {
  const name = text(detail, 'name');
  const message = text(detail, 'message');
  const what = name ? `Could not save ${name}.` : 'Could not save the download.';
  return message ? `${what} ${message}` : what;
}

/** Shows a toast for each download the host reports; returns the stop. */
export function watchDownloads(target: Pick<Window, 'addEventListener' | 'removeEventListener'> = window): () => void {
  const saved = (event: Event) => {
    const detail = (event as CustomEvent<unknown>).detail;
    toast(savedText(detail), { name: text(detail, 'name') });
  };
  const failed = (event: Event) => {
    const detail = (event as CustomEvent<unknown>).detail;
    toast(failedText(detail), { tone: 'error', name: text(detail, 'name') });
  };
  target.addEventListener(DOWNLOAD_SAVED, saved);
  target.addEventListener(DOWNLOAD_FAILED, failed);
  return () => {
    target.removeEventListener(DOWNLOAD_SAVED, saved);
    target.removeEventListener(DOWNLOAD_FAILED, failed);
  };
}
