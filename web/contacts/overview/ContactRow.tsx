// One contact in the overview: selection checkbox, avatar, title and subtitle.

import { memo } from 'preact/compat';
import { initial, subtitle, type ContactEntry } from '../listing';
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
  open(entry: ContactEntry): void;
  moveFocus(index: number): void;
}

function Row({ entry, top, index, count, selected, selecting, active, selection, open, moveFocus }: ContactRowProps) {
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
          if (event.key === 'ArrowDown' && index + 1 < count) {
            event.preventDefault();
            moveFocus(index + 1);
          } else if (event.key === 'ArrowUp' && index > 0) {
            event.preventDefault();
            moveFocus(index - 1);
          }
        }}
      >
        <span class="contact-avatar" aria-hidden="true">
          {initial(entry.title)}
        </span>
        <span class="contact-row-text">
          <span class="contact-row-title">{title}</span>
          <span class="contact-row-subtitle">{subtitle(entry.details)}</span>
        </span>
        <span class="contact-row-chevron" aria-hidden="true">
          ›
        </span>
      </button>
    </li>
  );
}

export const ContactRow = memo(Row);
