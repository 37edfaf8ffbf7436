/** Key combinations in the form "mod+alt+shift+key"; "mod" is ⌘ on Apple systems and Ctrl elsewhere. */

const MODIFIERS = ['mod', 'alt', 'shift'] as const;

/** Physical keys named by their code while mod or alt is held, so layouts that shift them still match. */
const PHYSICAL = new Set([
  'BracketLeft',
  'BracketRight',
  'Backslash',
  'Slash',
  'Comma',
  'Period',
  'Backquote',
  'Semicolon',
  'Quote',
  'Minus',
  'Equal',
]);

export function detectApple(nav: { platform?: string; userAgent?: string } | undefined = globalThis.navigator): boolean {
  if (!nav) return false;
  return /Mac|iPhone|iPad/.test(`${nav.platform ?? ''} ${nav.userAgent ?? ''}`);
}

export const IS_APPLE = detectApple();

export interface KeyLike {
  key: string;
  code?: string;
  ctrlKey: boolean;
  metaKey: boolean;
  altKey: boolean;
  shiftKey: boolean;
}

const LETTER_OR_DIGIT = /^[\p{L}\p{N}]$/u;

/** The normalised combination of a key event. */
export function normaliseKey(event: KeyLike, apple = IS_APPLE): string {
  const mod = apple ? event.metaKey : event.ctrlKey;
  const code = event.code ?? '';
  let key: string;
  if ((mod || event.altKey) && PHYSICAL.has(code)) key = code.toLowerCase();
  else if (event.key === '?') key = '?';
  else if (event.key === ' ' || event.key === 'Spacebar') key = 'space';
  // Option turns letters into other characters on Apple layouts; the letter's code keeps the shortcut.
  else if (event.altKey && /^Key[A-Z]$/.test(code) && !/^[a-z]$/i.test(event.key)) key = code.slice(3).toLowerCase();
  else key = event.key.toLowerCase();
  const takesShift = key !== '?' && !(key.length === 1 && !LETTER_OR_DIGIT.test(key));
  const parts: string[] = [];
  if (mod) parts.push('mod');
  if (event.altKey) parts.push('alt');
  if (event.shiftKey && takesShift) parts.push('shift');
  parts.push(key);
  return parts.join('+');
}

function orderOne(part: string): string {
  const pieces = part.split('+');
  // "mod++" names the plus key: an empty last piece after a trailing "+".
  let key = pieces.pop() ?? '';
  if (key === '' && pieces.length > 0 && pieces[pieces.length - 1] === '') {
    pieces.pop();
    key = '+';
  }
  const held = new Set(pieces);
  return [...MODIFIERS.filter((m) => held.has(m)), key].join('+');
}

/** Canonical form of a written combination or chord ("Shift+Mod+K" → "mod+shift+k"). */
export function parseCombo(text: string): string {
  return text
    .split(' ')
    .filter((part) => part !== '')
    .map((part) => orderOne(part.toLowerCase()))
    .join(' ');
}

const SHORTCUT_KEY_NAMES = new Map([
  ['\\', 'backslash'],
  [',', 'comma'],
  ['.', 'period'],
  ['`', 'backquote'],
]);

/** Converts a shortcut written like "Mod-Shift-\" into its combination ("mod+shift+backslash"). */
export function shortcutCombo(written: string): string {
  const pieces = written.split('-');
  let key = pieces.pop() ?? '';
  if (key === '' && pieces.length > 0) {
    pieces.pop();
    key = '-';
  }
  const lower = key.toLowerCase();
  const named = SHORTCUT_KEY_NAMES.get(lower) ?? lower;
  return orderOne([...pieces.map((p) => p.toLowerCase()), named].join('+'));
}

const CAPS = new Map([
  ['enter', '↵'],
  ['escape', 'esc'],
  ['backspace', '⌫'],
  ['arrowleft', '←'],
  ['arrowright', '→'],
  ['arrowup', '↑'],
  ['arrowdown', '↓'],
  ['bracketleft', '['],
  ['bracketright', ']'],
  ['backslash', '\\'],
  ['space', 'Space'],
  ['tab', '⇥'],
  ['home', 'Home'],
  ['end', 'End'],
  ['comma', ','],
  ['period', '.'],
  ['slash', '/'],
  ['backquote', '`'],
]);

/** The key caps shown for a combination. */
export function displayKeys(combo: string, apple = IS_APPLE): string[] {
  return parseCombo(combo)
    .split(' ')
    .flatMap((part) =>
      part.split('+').map((piece) => {
        if (piece === 'mod') return apple ? '⌘' : 'Ctrl';
        if (piece === 'alt') return apple ? '⌥' : 'Alt';
        if (piece === 'shift') return '⇧';
        return CAPS.get(piece) ?? piece.toUpperCase();
      }),
    );
}

/** Key names for the help dialog: ⌘/Ctrl, ⌥/Alt, Shift, joined with " + ". */
export function describeKeys(combo: string, apple = IS_APPLE): string {
  return parseCombo(combo)
    .split(' ')
    .map((part) =>
      part
        .split('+')
        .map((piece) => {
          if (piece === 'mod') return apple ? '⌘' : 'Ctrl';
          if (piece === 'alt') return apple ? '⌥' : 'Alt';
          if (piece === 'shift') return 'Shift';
          return CAPS.get(piece) ?? (piece.length === 1 ? piece.toUpperCase() : piece[0]!.toUpperCase() + piece.slice(1));
        })
        .join(' + '),
    )
    .join(' then ');
}

const NOT_TEXT_INPUTS = new Set(['checkbox', 'radio', 'button', 'submit', 'range', 'color']);

/** Whether typing in this element types text, so plain keys must reach it. */
export function isTextField(element: Element | null | undefined): boolean {
  if (!element) return false;
  const inner = (element as HTMLElement).shadowRoot?.activeElement;
  if (inner) return isTextField(inner);
  if ((element as HTMLElement).isContentEditable) return true;
  const tag = element.tagName;
  if (tag === 'TEXTAREA' || tag === 'SELECT') return true;
  if (tag === 'INPUT') return !NOT_TEXT_INPUTS.has(((element as HTMLInputElement).type || 'text').toLowerCase());
  // happy-dom and older engines do not compute isContentEditable.
  const editable = element.getAttribute('contenteditable');
  return editable === '' || editable === 'true' || editable === 'plaintext-only';
}
