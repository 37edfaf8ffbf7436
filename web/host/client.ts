// The desktop host as the page sees it: its two commands, the events it raises
// in the page and the title bar its chrome script draws. In a plain browser
// there is no host: `desktopHost()` is null and no event ever comes.

/** What `kesto_window` does to the calling window. */
export type WindowAction =
  | 'state'
  | 'minimize'
  | 'toggle-maximize'
  | 'close'
  | 'drag'
  | 'resize-north'
  | 'resize-south'
  | 'resize-east'
  | 'resize-west'
  | 'resize-north-east'
  | 'resize-north-west'
  | 'resize-south-east'
  | 'resize-south-west';

/** The host's page-side command channel; it rejects with a plain string. */
type Invoke = (command: string, args: Record<string, unknown>) => Promise<unknown>;

/** The two host commands; both reject with the host's error text. */
export interface HostClient {
  /** Acts on this window; answers its state ({maximized}). */
  window(action: WindowAction): Promise<unknown>;
  /** Opens a note window that will take the vault from this one with `token`; answers its label. */
  newWindow(token: string): Promise<unknown>;
}

interface HostGlobals {
  __KESTO_HOST__?: { invoke?: unknown };
  __KESTO_TITLEBAR__?: TitlebarController;
}

/** The host, or null outside it. Read on every call: the chrome script may come after this module. */
export function desktopHost(): HostClient | null {
  const host = (globalThis as HostGlobals).__KESTO_HOST__;
  if (!host || typeof host.invoke !== 'function') return null;
  const invoke = host.invoke as Invoke;
  return {
    window: (action) => invoke('kesto_window', { action }),
    newWindow: (token) => invoke('kesto_new_window', { token }),
  };
}

export const inDesktopHost = (): boolean => desktopHost() !== null;

/** The events the host and its chrome script raise on the window. */
export const HOST_EVENTS = {
  /** The user asked to close the window; the page saves and closes it itself. */
  closeRequest: 'kesto-close-request',
  /** The title bar was drawn (again) and wants the page's navigation. */
  titlebarReady: 'kesto-titlebar-ready',
} as const;

/** Listens for one host event; returns the function that stops listening. */
export function onHostEvent(event: keyof typeof HOST_EVENTS, listener: () => void, target: EventTarget = globalThis): () => void {
  const name = HOST_EVENTS[event];
  target.addEventListener(name, listener);
  return () => target.removeEventListener(name, listener);
}

export interface TitlebarNavigation {
  canBack: boolean;
  canForward: boolean;
  back: () => void;
  forward: () => void;
}

/** The title bar the chrome script draws in the host window. */
export interface TitlebarController {
  setNavigation(nav: TitlebarNavigation): void;
}

export const titlebar = (): TitlebarController | undefined => (globalThis as HostGlobals).__KESTO_TITLEBAR__;

/** A rejection's text: the host rejects with a plain string, the platform with Error objects. */
export function errorText(error: unknown, fallback: string): string {
  if (typeof error === 'string' && error) return error;
  if (error instanceof Error && error.message) return error.message;
  return fallback;
}

/**
 * Opens an http(s) or mailto address outside the app. A new browsing context
 * is what the host hands to the system's opener; the web view itself never
 * navigates away. Other addresses are ignored.
 */
export function openExternalLink(address: string, target: Pick<Window, 'open'> = globalThis as unknown as Window): boolean {
  if (!/^(https?:\/\/|mailto:)\S/i.test(address)) return false;
  target.open(address, '_blank', 'noopener,noreferrer');
  return true;
}
