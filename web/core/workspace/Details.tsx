/** The note details sidebar: the frame that the note tools fill. */
import { signal } from '@preact/signals';
import type { ComponentType } from 'preact';
import { Icon } from '../ui/Icon';
import { noteOf, state } from './data';
import { dragRegionDown } from './desktop';
import { detailsOpen, tabs } from './store';

/** The details view of the notes feature, when installed. */
export const detailsView: { current?: ComponentType<{ note: string }> } = {};

/** The sidebar's tabs beyond "Details", filled by the features that own them. */
export const detailsTabs = new Map<string, { label: string; view: ComponentType<{ note: string }> }>();

/** The tab the details sidebar shows. */
export const detailsTab = signal('details');

function DetailsTabs() {
  if (detailsTabs.size === 0) return null;
  const tabs = [['details', 'Details'] as const, ...[...detailsTabs].map(([key, tab]) => [key, tab.label] as const)];
  return (
    <div
      class="details-tabs"
      role="tablist"
      aria-label="Details sidebar"
      onKeyDown={(event) => {
        const at = tabs.findIndex(([key]) => key === detailsTab.value);
        const next = { ArrowRight: at + 1, ArrowLeft: at - 1, Home: 0, End: tabs.length - 1 }[event.key];
        if (next === undefined) return;
        event.preventDefault();
        const [key] = tabs[(next + tabs.length) % tabs.length]!;
        detailsTab.value = key;
        event.currentTarget.querySelector<HTMLElement>(`[data-tab="${key}"]`)?.focus();
      }}
    >
      {tabs.map(([key, label]) => (
        <button
          key={key}
          type="button"
          role="tab"
          data-tab={key}
          aria-selected={detailsTab.value === key}
          tabIndex={detailsTab.value === key ? 0 : -1}
          onClick={() => (detailsTab.value = key)}
        >
          {label}
        </button>
      ))}
    </div>
  );
}

export function Details() {
  const model = tabs.value;
  const shown = model.side[model.active - 1]?.shown ?? model.pane1Note;
  const note = shown ? noteOf(state.value, shown) : null;
  const tab = detailsTabs.get(detailsTab.value);
  const View = tab ? tab.view : detailsView.current;
  return (
    <aside class="details" aria-label="Contact details">
      <header class="details-header" data-window-controls="" onMouseDown={dragRegionDown}>
        <h2>{note ? note.title || 'Untitled' : 'Details'}</h2>
        <button type="button" class="icon-button" aria-label="Close note details" onClick={() => (detailsOpen.value = false)}>
          <Icon name="close" />
        </button>
      </header>
      <DetailsTabs />
      <div class="details-body" data-scroll-key="details">
        {note && View ? <View note={note.id} /> : <p class="empty-note">{note ? 'Details of this contact show here.' : 'Open a contact to see its details.'}</p>}
      </div>
    </aside>
  );
}
