// The listed contacts as a windowed list: only the rows on screen (and a few
// beyond) are in the page, so 10,000 contacts scroll and filter smoothly.

import { useLayoutEffect, useMemo, useRef, useState } from 'preact/hooks';
import type { ContactEntry } from '../listing';
import type { SelectionModel } from '../selectionModel';
import { ContactRow } from './ContactRow';

export const ROW_HEIGHT = 60;
const OVERSCAN = 6;

export interface ContactListProps {
  entries: readonly ContactEntry[];
  selection: SelectionModel;
  open(entry: ContactEntry): void;
  /** The scroll container, for the view memory's scroll offset. */
  scrollRef: (el: HTMLDivElement | null) => void;
  activeId?: string | undefined;
}

export function ContactList({ entries, selection, open, scrollRef, activeId }: ContactListProps) {
  const box = useRef<HTMLDivElement | null>(null);
  const [view, setView] = useState({ top: 0, height: 800 });
  useLayoutEffect(() => {
    const el = box.current;
    if (!el) return;
    const measure = () => setView({ top: el.scrollTop, height: el.clientHeight || 800 });
    measure();
    el.addEventListener('scroll', measure, { passive: true });
    const observer = typeof ResizeObserver === 'function' ? new ResizeObserver(measure) : undefined;
    observer?.observe(el);
    return () => {
      el.removeEventListener('scroll', measure);
      observer?.disconnect();
    };
  }, []);
  const moveFocus = useMemo(() => (to: number) => focusRow(box.current, to), []);
  const selected = new Set(selection.selected.value);
  const selecting = selected.size > 0;
  // A list that just got shorter may not have reported its clamped scroll yet.
  const top = Math.min(view.top, Math.max(0, entries.length * ROW_HEIGHT - view.height));
  const first = Math.max(0, Math.floor(top / ROW_HEIGHT) - OVERSCAN);
  const last = Math.min(entries.length, Math.ceil((top + view.height) / ROW_HEIGHT) + OVERSCAN);
  const rows = [];
  for (let index = first; index < last; index++) {
    const entry = entries[index]!;
    rows.push(
      <ContactRow
        key={entry.id}
        entry={entry}
        top={index * ROW_HEIGHT}
        index={index}
        count={entries.length}
        selected={selected.has(entry.id)}
        selecting={selecting}
        active={entry.id === activeId}
        selection={selection}
        open={open}
        moveFocus={moveFocus}
      />,
    );
  }
  return (
    <div
      class="contact-list-scroll"
      ref={(el) => {
        box.current = el;
        scrollRef(el);
      }}
    >
      <ul class="contact-list" aria-label="Contacts" style={{ height: `${entries.length * ROW_HEIGHT}px` }}>
        {rows}
      </ul>
    </div>
  );
}

// A row scrolled into view renders after the scroll event; a few frames is plenty.
const FRAMES_TO_RENDER = 10;

/** Scrolls a row into the window and focuses its button once it has rendered. */
function focusRow(box: HTMLDivElement | null, index: number): void {
  if (!box) return;
  const top = index * ROW_HEIGHT;
  if (top < box.scrollTop) box.scrollTop = top;
  else if (top + ROW_HEIGHT > box.scrollTop + box.clientHeight) box.scrollTop = top + ROW_HEIGHT - box.clientHeight;
  const find = () => box.querySelector<HTMLElement>(`[data-row-index="${index}"] .contact-row-main`);
  let frames = 0;
  const attempt = () => {
    const row = find();
    if (row) row.focus({ preventScroll: true });
    else if (++frames <= FRAMES_TO_RENDER && box.isConnected) requestAnimationFrame(attempt);
  };
  attempt();
}
