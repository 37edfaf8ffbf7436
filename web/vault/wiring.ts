// Connects a vault controller to the page: activity, visibility, leaving the
// page, the lock shortcut, the idle check, and the host's window events.

import type { Theme, VaultController } from './controller';

/** Listens on the window and document; returns the function that stops listening. */
export function attachWindow(controller: VaultController, win: Window = window): () => void {
  const doc = win.document;
  const onPointer = () => controller.touch();
  const onKey = (event: KeyboardEvent) => {
    if (controller.keyPressed(event)) event.preventDefault();
  };
  const onVisibility = () => controller.visibilityChanged();
  const onTheme = (event: Event) => {
    const detail = (event as CustomEvent<unknown>).detail;
    if (detail === 'light' || detail === 'dark') controller.setTheme(detail as Theme);
  };
  const onClose = () => void controller.closeRequested();
  const onPageHide = () => controller.pageHidden();
  const onBeforeUnload = (event: BeforeUnloadEvent) => {
    if (!controller.unloadRequested()) return;
    // Both, for the browsers that ask only on one of them.
    event.preventDefault();
    event.returnValue = 'Unsaved changes';
  };

  win.addEventListener('pointerdown', onPointer, true);
  win.addEventListener('keydown', onKey, true);
  doc.addEventListener('visibilitychange', onVisibility);
  win.addEventListener('kesto-theme', onTheme);
  win.addEventListener('kesto-close-request', onClose);
  win.addEventListener('pagehide', onPageHide);
  win.addEventListener('beforeunload', onBeforeUnload);
  const timer = win.setInterval(() => controller.tick(), 1000);

  return () => {
    win.clearInterval(timer);
    win.removeEventListener('pointerdown', onPointer, true);
    win.removeEventListener('keydown', onKey, true);
    doc.removeEventListener('visibilitychange', onVisibility);
    win.removeEventListener('kesto-theme', onTheme);
    win.removeEventListener('kesto-close-request', onClose);
    win.removeEventListener('pagehide', onPageHide);
    win.removeEventListener('beforeunload', onBeforeUnload);
  };
}
