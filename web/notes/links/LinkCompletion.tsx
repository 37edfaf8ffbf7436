/** The "Suggestions" list that floats at the caret of a note text while a "[[", "@" or "#" is being typed. */
import type { RefObject } from 'preact';
import { useLayoutEffect, useRef, useState } from 'preact/hooks';
import { toast } from '../../core/overlays/toasts';
import { appState } from '../../data/state/app';
import { workspace } from '../../data/pipeline';
import { caretBox, placeList } from './caretPlace';
import { applyCompletion, completionCandidates, completionTrigger, type Candidate, type Trigger } from './completion';

interface Open {
  trigger: Trigger;
  items: Candidate[];
  active: number;
}

/** The handle or tag of the record a create entry just made, or null when creating failed. */
async function createFor(candidate: Candidate): Promise<string | null> {
  const { type, title } = candidate.create!;
  // Dispatched directly: saving the drafts first would end the very edit being completed.
  let message = 'Could not create it';
  const result = await workspace.dispatch('page.create', { type, title }, { onError: (error) => (message = error.message) });
  if (!result) {
    toast(message, { tone: 'error' });
    return null;
  }
  const made = result.changes.find((c) => c.kind === 'rec' && c.before === null && c.after?.type === type);
  const rec = made?.kind === 'rec' ? (made.after as { handle?: unknown; tag?: unknown } | null) : null;
  const key = type === 'person' ? rec?.handle : rec?.tag;
  // The operation's own toast says "Created {title}".
  if (typeof key !== 'string') return null;
  return (type === 'person' ? '@' : '#') + key;
}

/**
 * Completion for a text area: call `refresh` after input and caret moves and
 * `keyDown` first on key presses (true when it took the key); render `list`.
 */
export function useLinkCompletion(area: RefObject<HTMLTextAreaElement | null>, onText: (text: string, caret: number) => void) {
  const [open, setOpen] = useState<Open | null>(null);
  const listEl = useRef<HTMLUListElement>(null);

  // Placed after each render and whenever something scrolls or the window resizes while it is open.
  useLayoutEffect(() => {
    if (!open) return;
    const place = () => {
      const el = area.current;
      const list = listEl.current;
      if (!el || !list) return;
      const at = placeList(caretBox(el, el.selectionStart), list.getBoundingClientRect(), { width: window.innerWidth, height: window.innerHeight });
      list.style.left = `${at.left}px`;
      list.style.top = `${at.top}px`;
    };
    place();
    window.addEventListener('scroll', place, true);
    window.addEventListener('resize', place);
    return () => {
      window.removeEventListener('scroll', place, true);
      window.removeEventListener('resize', place);
    };
  }, [open]);

  const refresh = () => {
    const el = area.current;
    if (!el || el.selectionStart !== el.selectionEnd) return setOpen(null);
    const trigger = completionTrigger(el.value, el.selectionStart);
    if (!trigger) return setOpen(null);
    const items = completionCandidates(appState.state.peek(), trigger);
    setOpen(items.length ? { trigger, items, active: 0 } : null);
  };

  const accept = async (candidate: Candidate) => {
    const el = area.current;
    if (!el || !open) return;
    const { trigger } = open;
    setOpen(null);
    const insert = candidate.create ? await createFor(candidate) : candidate.insert;
    // A create that fails inserts nothing.
    if (insert === null) return;
    const next = applyCompletion(el.value, el.selectionStart, trigger, insert);
    onText(next.text, next.caret);
  };

  const keyDown = (event: KeyboardEvent): boolean => {
    if (!open) return false;
    const n = open.items.length;
    if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
      const step = event.key === 'ArrowDown' ? 1 : -1;
      setOpen({ ...open, active: (open.active + step + n) % n });
    } else if (event.key === 'Enter' || event.key === 'Tab') {
      void accept(open.items[open.active]!);
    } else if (event.key === 'Escape') {
      setOpen(null);
    } else {
      return false;
    }
    event.preventDefault();
    event.stopPropagation();
    return true;
  };

  const list = open && (
    <ul ref={listEl} class="link-completion" role="listbox" aria-label="Suggestions">
      {open.items.map((item, n) => (
        <li
          key={item.label}
          role="option"
          aria-selected={n === open.active}
          class={item.isCreate ? 'link-completion-create' : undefined}
          // Keeps the focus (and the caret) in the text area.
          onMouseDown={(event) => event.preventDefault()}
          onClick={() => void accept(item)}
        >
          <span class="link-completion-label">{item.label}</span>
          {item.meta && <span class="link-completion-meta">{item.meta}</span>}
        </li>
      ))}
    </ul>
  );

  return { refresh, keyDown, list, isOpen: open !== null, close: () => setOpen(null) };
}
