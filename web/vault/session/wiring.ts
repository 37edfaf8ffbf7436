// Connects a vault session and its lock screen to the page: activity,
// visibility, leaving the page, the lock shortcut and the idle check.

import type { LockScreenModel } from '../lockScreen/model';
import type { VaultSession } from './session';

/** Listens on the window and document; returns the function that stops listening. */
export function attachWindow(session: VaultSession, screen: LockScreenModel, win: Window = window): () => void {
  const doc = win.document;
  const onPointer = () => session.touch();
  const onKey = (event: KeyboardEvent) => {
    if (session.keyPressed(event)) event.preventDefault();
  };
  const onVisibility = () => {
    session.visibilityChanged();
    screen.visibilityChanged();
  };
  const onPageHide = () => session.pageHidden();
  const onBeforeUnload = (event: BeforeUnloadEvent) => {
    if (!session.unloadRequested()) return;
    // Both, for the browsers that ask only on one of them.
    event.preventDefault();
    event.returnValue = 'Unsaved changes';
  };

  win.addEventListener('pointerdown', onPointer, true);
  win.addEventListener('keydown', onKey, true);
  doc.addEventListener('visibilitychange', onVisibility);
  win.addEventListener('pagehide', onPageHide);
  win.addEventListener('beforeunload', onBeforeUnload);
  const timer = win.setInterval(() => session.tick(), 1000);

  return () => {
    win.clearInterval(timer);
    win.removeEventListener('pointerdown', onPointer, true);
    win.removeEventListener('keydown', onKey, true);
    doc.removeEventListener('visibilitychange', onVisibility);
    win.removeEventListener('pagehide', onPageHide);
    win.removeEventListener('beforeunload', onBeforeUnload);
  };
}
