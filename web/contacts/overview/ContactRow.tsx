// One contact in the overview: selection checkbox, avatar, title and subtitle.

import { memo } from 'preact/compat';
import { initial, subtitle, type ContactEntry } from '../listing';
import { overdueText } from '../touch/outOfTouch';
import type { SelectionModel } from '../selectionModel';

export interface ContactRowProps {
  entry: ContactEntry;
  top: number;
  index: number;
  count: number;
  selected: boolean;
  selecting: boolean;
  active: boolean;
  selection: SelectionModel;
  /** The contact's photo as a data URL, or null. */
  photo: string | null;
  /** Days overdue, while "Out of touch" lists the contact. */
  overdue?: number | undefined;
  open(entry: ContactEntry): void;
  moveFocus(index: number): void;
}

// Where each list key moves the focus, from a row of a list of `count`.
const rowKeys: Partial<Record<string, (index: number, count: number) => number>> = {
  ArrowDown: (index, count) => Math.min(index + 1, count - 1),
  ArrowUp: (index) => Math.max(index - 1, 0),
  Home: () => 0,
  End: (_index, count) => count - 1,
};

function Row({ entry, top, index, count, selected, selecting, active, selection, photo, overdue, open, moveFocus }: ContactRowProps) {
  const title = entry.title || 'Untitled';
  const classes = ['contact-selection-row', 'selection-row', selected && 'chosen', active && 'active'].filter(Boolean).join(' ');
  return (
    <li class={classes} data-row-index={index} data-contact-id={entry.id} style={{ transform: `translateY(${top}px)` }}>
      <input
        type="checkbox"
        class={selecting ? 'contact-check' : 'contact-check hidden'}
        aria-label={`Select ${title}`}
        checked={selected}
        tabIndex={selecting ? 0 : -1}
        onClick={(event) => {
          if (!selection.click(event, entry.id)) selection.toggle(entry.id, event.currentTarget.checked);
        }}
      />
      <button
        type="button"
        class="contact-row-main"
        aria-current={active ? 'page' : undefined}
        onClick={(event) => {
          if (!selection.click(event, entry.id)) open(entry);
        }}
        onKeyDown={(event) => {
          if (selection.key(event, entry.id)) return;
          if (event.altKey || event.ctrlKey || event.metaKey || event.shiftKey) return;
          const to = Object.hasOwn(rowKeys, event.key) ? rowKeys[event.key]!(index, count) : undefined;
          if (to === undefined) return;
          event.preventDefault();
          if (to !== index) moveFocus(to);
        }}
        // Space selects (on key down); a button would also take its key up as a click that opens the contact.
        onKeyUp={(event) => {
          if (event.key === ' ') event.preventDefault();
        }}
      >
        <span class="contact-avatar" aria-hidden="true">
          {photo ? <img class="contact-avatar-photo" src={photo} alt="" /> : initial(entry.title)}
        </span>
        <span class="contact-row-text">
          <span class="contact-row-title">{title}</span>
          <span class="contact-row-subtitle">{subtitle(entry.details)}</span>
        </span>
        {overdue !== undefined && <span class="contact-row-overdue">{overdueText(overdue)}</span>}
        <span class="contact-row-chevron" aria-hidden="true">
          ›
        </span>
      </button>
    </li>
  );
}

export const ContactRow = memo(Row);
