// System notifications through the page's Notification API. The app window's
// host grants them to the app's own origin; a plain browser asks once, when the
// user first adds a reminder. Without them, reminders show as banners only.

export type Permission = 'unsupported' | 'default' | 'granted' | 'denied';

type NotificationClass = typeof Notification;

const api = (): NotificationClass | undefined =>
  typeof globalThis.Notification === 'function' ? globalThis.Notification : undefined;

export function permission(): Permission {
  const N = api();
  return N ? N.permission : 'unsupported';
}

/** Asks for permission while it has not been answered; never on start-up, only from a user's action. */
export async function askPermissionOnce(): Promise<Permission> {
  const N = api();
  if (!N) return 'unsupported';
  if (N.permission !== 'default') return N.permission;
  try {
    return await N.requestPermission();
  } catch {
    return N.permission;
  }
}

const shown = new Map<string, Notification>();

/**
 * Shows a notification (skipped without error when not allowed). A later one with the same tag
 * replaces the earlier; a click focuses the window, runs `onclick` and closes it.
 */
export function showNotification(title: string, tag: string, onclick: () => void, body?: string): void {
  const N = api();
  if (!N || N.permission !== 'granted') return;
  try {
    shown.get(tag)?.close();
    const note = new N(title, body ? { tag, body } : { tag });
    note.onclick = () => {
      window.focus();
      onclick();
      note.close();
    };
    note.onclose = () => {
      if (shown.get(tag) === note) shown.delete(tag);
    };
    shown.set(tag, note);
  } catch {
    // Some platforms refuse page notifications outright; the banner still shows.
  }
}
