// The listed contacts as a windowed list: only the rows on screen (and a few
// beyond) are in the page, so 10,000 contacts scroll and filter smoothly.

import { useMemo, useRef } from 'preact/hooks';
import { useWindowedRows } from '../../core/ui/windowedRows';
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
  /** Contact id → photo data URL. */
  photos?: ReadonlyMap<string, string>;
  /** Contact id → days overdue, while "Out of touch" lists them. */
  overdue?: ReadonlyMap<string, number> | null;
}

export function ContactList({ entries, selection, open, scrollRef, activeId, photos, overdue }: ContactListProps) {
  const box = useRef<HTMLDivElement | null>(null);
  const { list, first, last, height, scrollToIndex } = useWindowedRows(entries.length, ROW_HEIGHT, OVERSCAN);
  // Rows are memoised, so the focus mover they get must stay the same function.
  const scrollTo = useRef(scrollToIndex);
  scrollTo.current = scrollToIndex;
  const moveFocus = useMemo(() => (to: number) => focusRow(box.current, to, scrollTo.current), []);
  const selected = new Set(selection.selected.value);
  const selecting = selected.size > 0;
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
        photo={photos?.get(entry.id) ?? null}
        overdue={overdue?.get(entry.id)}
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
      <ul ref={list} class="contact-list" aria-label="Contacts" style={{ height: `${height}px` }}>
        {rows}
      </ul>
    </div>
  );
}

// A row scrolled into view renders with the next render; a few frames is plenty.
const FRAMES_TO_RENDER = 10;

/** Scrolls a row into the window and focuses its button once it has rendered. */
function focusRow(box: HTMLDivElement | null, index: number, scrollToIndex: (index: number) => void): void {
  if (!box) return;
  scrollToIndex(index);
  const find = () => box.querySelector<HTMLElement>(`[data-row-index="${index}"] .contact-row-main`);
  let frames = 0;
  const attempt = () => {
    const row = find();
    if (row) row.focus({ preventScroll: true });
    else if (++frames <= FRAMES_TO_RENDER && box.isConnected) requestAnimationFrame(attempt);
  };
  attempt();
}
