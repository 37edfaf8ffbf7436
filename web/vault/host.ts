// The desktop host's page-side command channel. Its presence is how the page
// knows it runs inside the host; in a plain browser it is absent.

export type HostInvoke = (command: string, args: Record<string, unknown>) => Promise<unknown>;

interface HostWindow {
  __KESTO_HOST__?: { invoke?: unknown };
}

/** The host's invoke function, or null outside the desktop host. */
export function hostInvoke(): HostInvoke | null {
  const host = (globalThis as HostWindow).__KESTO_HOST__;
  return host && typeof host.invoke === 'function' ? (host.invoke as HostInvoke) : null;
}

/** A rejection's text: the host rejects with a plain string, the platform with Error objects. */
export function errorText(error: unknown, fallback: string): string {
  if (typeof error === 'string' && error) return error;
  if (error instanceof Error && error.message) return error.message;
  return fallback;
}
