// The desktop host as the page sees it: its commands, the events it raises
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

/** The window commands; both reject with the host's error text. */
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

/** The system keyring's one device secret per vault, as `kesto_device_secret` keeps it; each call rejects with the host's error text. */
export interface DeviceSecrets {
  /** The vault's secret (Base64 of 32 bytes), or null when the keyring holds none. */
  get(vault: string): Promise<string | null>;
  /** A new random secret for the vault, replacing any it had. */
  create(vault: string): Promise<string>;
  /** Deletes the vault's secret; deleting a missing one succeeds. */
  remove(vault: string): Promise<void>;
}

export const NO_HOST_KEYRING = 'No system keyring is available';

/** The host's device secrets; outside the host every call rejects as a keyring that is not there. */
export function deviceSecrets(): DeviceSecrets {
  const call = async (action: 'get' | 'create' | 'delete', vault: string): Promise<unknown> => {
    const host = (globalThis as HostGlobals).__KESTO_HOST__;
    if (!host || typeof host.invoke !== 'function') throw NO_HOST_KEYRING;
    return (host.invoke as Invoke)('kesto_device_secret', { action, vault });
  };
  const secretOf = (answer: unknown, what: string): string => {
    if (typeof answer !== 'string' || !answer) throw new Error(`The host answered ${what} without a secret`);
    return answer;
  };
  return {
    get: async (vault) => {
      const answer = await call('get', vault);
      return answer === null ? null : secretOf(answer, 'the keyring lookup');
    },
    create: async (vault) => secretOf(await call('create', vault), 'the new keyring secret'),
    remove: async (vault) => void (await call('delete', vault)),
  };
}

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

/** The schemes a link value may open outside the app; note text also opens mail links. */
export const WEB_SCHEMES: readonly string[] = ['http:', 'https:'];
export const LINK_SCHEMES: readonly string[] = [...WEB_SCHEMES, 'mailto:'];

/**
 * Opens an address outside the app: the host hands every new browsing context to the desktop's
 * browser or mail program, so the app's own view never navigates away. Only `schemes` are opened
 * (web addresses need a host); anything else is refused (false).
 */
export function openExternal(
  address: string,
  schemes: readonly string[] = WEB_SCHEMES,
  open: (url: string, target: string, features: string) => unknown = (u, t, f) => globalThis.open(u, t, f),
): boolean {
  let url: URL;
  try {
    url = new URL(address.trim());
  } catch {
    return false;
  }
  if (!schemes.includes(url.protocol)) return false;
  if (url.protocol === 'mailto:' ? url.pathname === '' : url.host === '') return false;
  open(url.href, '_blank', 'noopener,noreferrer');
  return true;
}
