/** The desktop host's window chrome as the workspace uses it: drag regions, title-bar navigation, note windows. */
import { effect, type ReadonlySignal } from '@preact/signals';
import { desktopHost, inDesktopHost, onHostEvent, titlebar } from '../../host';
import { toast } from '../overlays/toasts';

/** Presses here belong to the control, not to the window: one rule for every drag region. */
export const DRAG_EXEMPT =
  'button, a, input, textarea, select, [contenteditable]:not([contenteditable="false"]), [role=tablist]';

export function isDragExempt(target: EventTarget | null): boolean {
  return target instanceof Element && target.closest(DRAG_EXEMPT) !== null;
}

export { inDesktopHost };

/** Mouse-down handler of a drag region: a drag moves the window, a double click maximises it. */
export function dragRegionDown(event: MouseEvent): void {
  if (event.button !== 0 || isDragExempt(event.target)) return;
  const host = desktopHost();
  if (!host) return;
  event.preventDefault();
  host.window(event.detail === 2 ? 'toggle-maximize' : 'drag').catch(() => toast('Window control unavailable. Use the desktop window menu.', { tone: 'error' }));
}

/** Feeds the title bar's Back button; Forward stays disabled. Returns the stop function. */
export function handTitlebar(canBack: ReadonlySignal<boolean>, back: () => void): () => void {
  const nothing = () => undefined;
  const hand = () => titlebar()?.setNavigation({ canBack: canBack.value, canForward: false, back, forward: nothing });
  const stop = effect(hand);
  const stopListening = onHostEvent('titlebarReady', () => hand());
  return () => {
    stop();
    stopListening();
    titlebar()?.setNavigation({ canBack: false, canForward: false, back: nothing, forward: nothing });
  };
}

/** Opens a note in a new window that takes this window's vault key; set once the page can coordinate windows. */
export let openNoteWindow: ((noteId: string) => Promise<void>) | undefined;

export function setNoteWindowOpener(opener: ((noteId: string) => Promise<void>) | undefined): void {
  openNoteWindow = opener;
}
