/** The dialog focus trap of the workspace's own dialogs. */

const FOCUSABLE = 'button:not([disabled]), input:not([disabled]), select:not([disabled]), textarea:not([disabled]), a[href], [tabindex="0"]';

export function visibleFocusables(root: Element): HTMLElement[] {
  return [...root.querySelectorAll<HTMLElement>(FOCUSABLE)].filter(
    (el) => el.getClientRects().length > 0 || el.offsetParent !== null || el === document.activeElement,
  );
}

/** While a passphrase prompt is up, other traps stand aside. */
function promptActive(element: Element): boolean {
  const prompt = document.querySelector('[data-password-prompt]');
  return prompt !== null && !element.contains(prompt);
}

export function trapFocus(element: HTMLElement, onClose: () => void): () => void {
  const returnTo = document.activeElement;
  const frame = requestAnimationFrame(() => {
    if (element.contains(document.activeElement)) return;
    (visibleFocusables(element)[0] ?? element).focus();
  });
  const onKey = (event: KeyboardEvent) => {
    if (promptActive(element) || event.defaultPrevented) return;
    if (event.key === 'Escape') {
      event.preventDefault();
      event.stopPropagation();
      onClose();
      return;
    }
    if (event.key !== 'Tab') return;
    const items = visibleFocusables(element);
    if (items.length === 0) {
      event.preventDefault();
      element.focus();
      return;
    }
    const at = items.indexOf(document.activeElement as HTMLElement);
    const next = event.shiftKey ? (at <= 0 ? items.length - 1 : at - 1) : at === items.length - 1 || at < 0 ? 0 : at + 1;
    event.preventDefault();
    items[next]!.focus();
  };
  const onPointer = (event: PointerEvent) => {
    if (promptActive(element)) return;
    if (event.target instanceof Node && !element.contains(event.target)) onClose();
  };
  element.addEventListener('keydown', onKey);
  document.addEventListener('pointerdown', onPointer, true);
  return () => {
    cancelAnimationFrame(frame);
    element.removeEventListener('keydown', onKey);
    document.removeEventListener('pointerdown', onPointer, true);
    if (returnTo instanceof HTMLElement && returnTo.isConnected) returnTo.focus();
  };
}
