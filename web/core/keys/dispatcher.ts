/** The document key dispatcher: global bindings and bindings scoped to an element. */
import { isTextField, normaliseKey, parseCombo } from './combo';

export type KeyHandler = (event: KeyboardEvent) => boolean | void;

interface Binding {
  combo: string;
  fn: KeyHandler;
  allowInInput: boolean;
  /** "only": run only under the lock curtain; true: also run under it. */
  covered: boolean | 'only';
}

interface Scope {
  element: Element;
  bindings: Binding[];
}

const globals: Binding[] = [];
const scopes: Scope[] = [];
const CHORD_MS = 1200;
let chord: { at: number } | null = null;

/** The lock curtain covers the page while the vault saves and locks. */
export function lockCovered(doc: Document = document): boolean {
  return doc.documentElement.hasAttribute('data-lock-covered');
}

export function bindKey(
  combo: string,
  fn: KeyHandler,
  options: { allowInInput?: boolean; covered?: boolean | 'only' } = {},
): () => void {
  const binding: Binding = {
    combo: parseCombo(combo),
    fn,
    allowInInput: options.allowInInput ?? false,
    covered: options.covered ?? false,
  };
  globals.push(binding);
  return () => {
    const at = globals.indexOf(binding);
    if (at >= 0) globals.splice(at, 1);
  };
}

export function bindKeys(
  element: Element,
  map: Record<string, KeyHandler>,
  options: { allowInInput?: string[] } = {},
): () => void {
  const allowed = new Set((options.allowInInput ?? []).map(parseCombo));
  const scope: Scope = {
    element,
    bindings: Object.entries(map).map(([combo, fn]) => {
      const parsed = parseCombo(combo);
      return { combo: parsed, fn, allowInInput: allowed.has(parsed), covered: false };
    }),
  };
  scopes.push(scope);
  return () => {
    const at = scopes.indexOf(scope);
    if (at >= 0) scopes.splice(at, 1);
  };
}

const FUNCTION_KEY = /^f([1-9]|1[0-9]|2[0-4])$/;

/** Plain combinations type text or move the caret, so text fields keep them. */
export function isPlain(combo: string): boolean {
  const parts = combo.split('+');
  const key = parts[parts.length - 1] ?? '';
  if (parts.includes('mod') || parts.includes('alt')) return false;
  return key !== 'escape' && !FUNCTION_KEY.test(key);
}

function runsInText(binding: Binding): boolean {
  if (binding.allowInInput) return true;
  return !isPlain(binding.combo) && binding.combo !== 'mod+backspace' && binding.combo !== 'mod+delete';
}

/** Tries a list from the most recent binding; a binding that ran ends the search even when it declined. */
function tryList(list: Binding[], combo: string, inText: boolean, covered: boolean, event: KeyboardEvent): boolean {
  for (let i = list.length - 1; i >= 0; i--) {
    const binding = list[i]!;
    if (binding.covered === 'only' && !covered) continue;
    if (covered && !binding.covered) continue;
    if (binding.combo !== combo) continue;
    if (inText && !runsInText(binding)) continue;
    if (binding.fn(event) !== false) {
      event.preventDefault();
      event.stopPropagation();
    }
    return true;
  }
  return false;
}

function tryScopes(combo: string, inText: boolean, focus: Element | null, event: KeyboardEvent): boolean {
  if (!focus) return false;
  for (let i = scopes.length - 1; i >= 0; i--) {
    const scope = scopes[i]!;
    if (!scope.element.isConnected || !scope.element.contains(focus)) continue;
    if (tryList(scope.bindings, combo, inText, false, event)) return true;
  }
  return false;
}

function deepActive(doc: Document): Element | null {
  let active = doc.activeElement;
  while (active?.shadowRoot?.activeElement) active = active.shadowRoot.activeElement;
  return active;
}

/** Handles one key event; exported for tests and for the workspace's own handler order. */
export function handleKey(event: KeyboardEvent, now = Date.now(), apple?: boolean): void {
  if (event.isComposing || event.key === 'Dead' || event.key === 'Process' || event.defaultPrevented) return;
  const doc = (event.target as Node | null)?.ownerDocument ?? document;
  const covered = lockCovered(doc);
  const combo = normaliseKey(event, apple);
  if (covered) {
    chord = null;
    tryList(globals, combo, isTextField(deepActive(doc)), true, event);
    return;
  }
  const focus = deepActive(doc);
  const inText = isTextField(focus);
  if (chord) {
    const fresh = now - chord.at < CHORD_MS;
    chord = null;
    if (fresh && !inText) {
      const chorded = `g ${combo}`;
      if (tryScopes(chorded, inText, focus, event) || tryList(globals, chorded, inText, false, event)) return;
    }
  }
  if (tryScopes(combo, inText, focus, event) || tryList(globals, combo, inText, false, event)) return;
  if (!inText && combo === 'g') {
    chord = { at: now };
    event.preventDefault();
  }
}

/** Installs the document key handler; returns its stop function. */
export function startKeys(doc: Document = document): () => void {
  const listener = (event: Event) => handleKey(event as KeyboardEvent);
  doc.addEventListener('keydown', listener);
  return () => {
    doc.removeEventListener('keydown', listener);
    chord = null;
  };
}

/** Shift+F10 or the Menu key opens an element's context menu, like a right click. */
export function contextMenuKey(event: KeyboardEvent): boolean {
  const menuKey = event.key === 'ContextMenu' || (event.key === 'F10' && event.shiftKey && !event.ctrlKey && !event.metaKey);
  if (!menuKey || !(event.target instanceof Element)) return false;
  const rect = event.target.getBoundingClientRect();
  event.preventDefault();
  event.target.dispatchEvent(
    new MouseEvent('contextmenu', { bubbles: true, cancelable: true, clientX: rect.left + 8, clientY: rect.bottom }),
  );
  return true;
}

/** For tests: forget every binding. */
export function resetKeys(): void {
  globals.length = 0;
  scopes.length = 0;
  chord = null;
}
