// The page address parameters of note windows: "kesto-window" (a window still
// joining its opener), "kesto-session" (so that a reload rejoins the session)
// and "kesto-note" (the note shown first).

import { isId } from './ids';

export const PARAM_WINDOW = 'kesto-window';
export const PARAM_SESSION = 'kesto-session';
export const PARAM_NOTE = 'kesto-note';

export interface PageAddress {
  read(): URL;
  /** Replaces the current history entry's address. */
  replace(url: URL): void;
}

export const pageAddress: PageAddress = {
  read: () => new URL(location.href),
  replace: (url) => history.replaceState(history.state, '', url),
};

export function param(address: PageAddress, name: string): string | null {
  return address.read().searchParams.get(name);
}

/** Sets (a text) or removes (null) parameters, keeping the rest of the address. */
export function setParams(address: PageAddress, changes: Record<string, string | null>): void {
  const url = address.read();
  for (const [name, value] of Object.entries(changes)) {
    if (value === null) url.searchParams.delete(name);
    else url.searchParams.set(name, value);
  }
  address.replace(url);
}

/** The note a note window shows first; null in any other window. */
export function noteToShowFirst(address: PageAddress): string | null {
  return param(address, PARAM_NOTE);
}

/** The session this page belonged to before a reload, when its address names a valid one. */
export function sessionToRejoin(address: PageAddress): string | null {
  const id = param(address, PARAM_SESSION);
  return isId(id) ? id : null;
}

/** The address a note window opens with: this page, with only the hand-off token. */
export function noteWindowUrl(address: PageAddress, token: string): URL {
  const url = address.read();
  url.search = `?${PARAM_WINDOW}=${token}`;
  url.hash = '';
  return url;
}
