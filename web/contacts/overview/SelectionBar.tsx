// The bar of actions on the selected contacts.

import { Icon } from '../../core/ui/Icon';
import type { SelectionModel } from '../selectionModel';

export interface SelectionBarProps {
  selection: SelectionModel;
  exportSelected(): void;
  deleteSelected(): void;
  focusSearch(): void;
  barRef: (el: HTMLDivElement | null) => void;
}

export function SelectionBar({ selection, exportSelected, deleteSelected, focusSearch, barRef }: SelectionBarProps) {
  const count = selection.selected.value.length;
  if (count === 0) return null;
  const clear = () => {
    selection.clear();
    focusSearch();
  };
  return (
    <div
      class="contact-selection-bar"
      role="toolbar"
      aria-label="Selected contact actions"
      ref={barRef}
      onKeyDown={(event) => {
        if (event.key !== 'Escape') return;
        event.preventDefault();
        event.stopPropagation();
        clear();
      }}
    >
      <span class="contact-selection-count">{count} selected</span>
      <button type="button" class="contact-icon-button" aria-label="Export selected contacts" title="Export selected contacts" onClick={exportSelected}>
        <Icon name="download" />
      </button>
      <button type="button" class="contact-icon-button contact-danger-button" aria-label="Delete…" title="Delete… · Del" onClick={deleteSelected}>
        <Icon name="trash" />
      </button>
      <button type="button" class="contact-icon-button" aria-label="Clear contact selection" title="Clear selection · Esc" onClick={clear}>
        <Icon name="close" />
      </button>
    </div>
  );
}
