/** The note details sidebar: the frame that the note tools fill. */
import type { ComponentType } from 'preact';
import { Icon } from '../ui/Icon';
import { noteOf, state } from './data';
import { dragRegionDown } from './desktop';
import { detailsOpen, tabs } from './store';

/** The details view of the notes feature, when installed. */
export const detailsView: { current?: ComponentType<{ note: string }> } = {};

export function Details() {
  const model = tabs.value;
  const shown = model.side[model.active - 1]?.shown ?? model.pane1Note;
  const note = shown ? noteOf(state.value, shown) : null;
  const View = detailsView.current;
  return (
    <aside class="details" aria-label="Contact details">
      <header class="details-header" data-window-controls="" onMouseDown={dragRegionDown}>
        <h2>{note ? note.title || 'Untitled' : 'Details'}</h2>
        <button type="button" class="icon-button" aria-label="Close note details" onClick={() => (detailsOpen.value = false)}>
          <Icon name="close" />
        </button>
      </header>
      <div class="details-body" data-scroll-key="details">
        {note && View ? <View note={note.id} /> : <p class="empty-note">{note ? 'Details of this contact show here.' : 'Open a contact to see its details.'}</p>}
      </div>
    </aside>
  );
}
