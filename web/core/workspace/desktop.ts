/** The desktop host's window chrome as the workspace uses it: drag regions, title-bar navigation, note windows. */
import { effect, type ReadonlySignal } from '@preact/signals';
import { errorText, hostInvoke } from '../../vault/host';
import { toast } from '../overlays/toasts';

/** Presses here belong to the control, not to the window: one rule for every drag region. */
export const DRAG_EXEMPT =
  'button, a, input, textarea, select, [contenteditable]:not([contenteditable="false"]), [role=tablist]';

export function isDragExempt(target: EventTarget | null): boolean {
  return target instanceof Element && target.closest(DRAG_EXEMPT) !== null;
}

export const inDesktopHost = () => hostInvoke() !== null;

/** Mouse-down handler of a drag region: a drag moves the window, a double click maximises it. */
export function dragRegionDown(event: MouseEvent): void {
  if (event.button !== 0 || isDragExempt(event.target)) return;
  const invoke = hostInvoke();
  if (!invoke) return;
  event.preventDefault();
  const action = event.detail === 2 ? 'toggle-maximize' : 'drag';
  invoke('kesto_window', { action }).catch(() => toast('Window control unavailable. Use the desktop window menu.', { tone: 'error' }));
}

interface TitlebarController {
  setNavigation(nav: { canBack: boolean; canForward: boolean; back: () => void; forward: () => void }): void;
}

const titlebar = () => (globalThis as { __KESTO_TITLEBAR__?: TitlebarController }).__KESTO_TITLEBAR__;

/** Feeds the title bar's Back button; Forward stays disabled. Returns the stop function. */
export function handTitlebar(canBack: ReadonlySignal<boolean>, back: () => void): () => void {
  const nothing = () => undefined;
  const hand = () => titlebar()?.setNavigation({ canBack: canBack.value, canForward: false, back, forward: nothing });
  const stop = effect(hand);
  const onReady = () => hand();
  addEventListener('kesto-titlebar-ready', onReady);
  return () => {
    stop();
    removeEventListener('kesto-titlebar-ready', onReady);
    titlebar()?.setNavigation({ canBack: false, canForward: false, back: nothing, forward: nothing });
  };
}

/** Opens a note in a new window; the window-session layer replaces this with its hand-off. */
export let openNoteWindow: ((noteId: string) => Promise<void>) | undefined = hostInvoke()
  ? async () => {
      const invoke = hostInvoke();
      if (!invoke) throw new Error('Note windows are not available here.');
      try {
        await invoke('kesto_new_window', { token: crypto.randomUUID().toLowerCase() });
      } catch (error) {
        throw new Error(errorText(error, 'The note window could not be opened.'));
      }
    }
  : undefined;

export function setNoteWindowOpener(opener: ((noteId: string) => Promise<void>) | undefined): void {
  openNoteWindow = opener;
}
