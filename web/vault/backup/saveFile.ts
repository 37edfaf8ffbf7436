// Saving a text as a downloaded file. In the app window the host writes every
// download straight into the user's download folder and says where; in a plain
// browser the browser's own download takes over and nothing is reported back.

import { inDesktopHost } from '../../host';
import { DOWNLOAD_FAILED, DOWNLOAD_SAVED, failedText, savedText } from '../../core/overlays/downloadToasts';

/** How long the host may take to report a saved download before we stop waiting. */
export const SAVED_REPORT_MS = 30_000;

/** Starts a download through a temporary object URL, released a second later. */
export function startDownload(name: string, type: string, text: string): void {
  const url = URL.createObjectURL(new Blob([text], { type }));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  link.rel = 'noopener';
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 1000);
}

/**
 * Saves the text as a file. Resolves with where it went when the host reports it
 * ("Saved <name> in <folder>"), or null in a plain browser; fails with the host's
 * report when the file could not be written.
 */
export function saveFile(name: string, type: string, text: string, target: Window = window): Promise<string | null> {
  if (!inDesktopHost()) {
    startDownload(name, type, text);
    return Promise.resolve(null);
  }
  return new Promise((resolve, reject) => {
    const done = () => {
      clearTimeout(timer);
      target.removeEventListener(DOWNLOAD_SAVED, saved);
      target.removeEventListener(DOWNLOAD_FAILED, failed);
    };
    const saved = (event: Event) => {
      done();
      resolve(savedText((event as CustomEvent<unknown>).detail));
    };
    const failed = (event: Event) => {
      done();
      reject(new Error(failedText((event as CustomEvent<unknown>).detail)));
    };
    // No report at all: the download may still have worked, so say only that it started.
    const timer = setTimeout(() => {
      done();
      resolve(null);
    }, SAVED_REPORT_MS);
    target.addEventListener(DOWNLOAD_SAVED, saved);
    target.addEventListener(DOWNLOAD_FAILED, failed);
    startDownload(name, type, text);
  });
}
