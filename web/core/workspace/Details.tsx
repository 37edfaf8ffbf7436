/** The note details sidebar: the frame that the note tools fill. */
import { signal } from '@preact/signals';
import type { ComponentType } from 'preact';
import { useEffect } from 'preact/hooks';
import { Icon } from '../ui/Icon';
import { noteOf, state } from './data';
import { dragRegionDown } from './desktop';
import { detailsOpen, tabs } from './store';

/** The details view of the notes feature, when installed. */
export const detailsView: { current?: ComponentType<{ note: string }> } = {};

/** The sidebar's tabs beyond "Details", filled by the features that own them. */
export const detailsTabs = new Map<string, { label: string; view: ComponentType<{ note: string }> }>();

/** The tab chosen in the details sidebar, and the note it was chosen for. */
export const detailsTab = signal<{ key: string; note: string | null }>({ key: 'details', note: null });

/** Shows a tab of the details sidebar for a note. */
export function chooseDetailsTab(key: string, note: string | null): void {
  detailsTab.value = { key, note };
}

/** The tab shown for a note: the one chosen for it; another contact starts on "Details". */
export function shownTab(chosen: { key: string; note: string | null }, note: string | null): string {
  return chosen.note === note && detailsTabs.has(chosen.key) ? chosen.key : 'details';
}

/** The sidebar's header for a tab: "Contact details", else the tab's own label. */
const headerOf = (key: string) => detailsTabs.get(key)?.label ?? 'Contact details';

function DetailsTabs({ note, shown }: { note: string | null; shown: string }) {
  if (detailsTabs.size === 0) return null;
  const tabs = [['details', 'Details'] as const, ...[...detailsTabs].map(([key, tab]) => [key, tab.label] as const)];
  return (
    <div
      class="details-tabs"
      role="tablist"
      aria-label="Details sidebar"
      onKeyDown={(event) => {
        const at = tabs.findIndex(([key]) => key === shown);
        const next = { ArrowRight: at + 1, ArrowLeft: at - 1, Home: 0, End: tabs.length - 1 }[event.key];
        if (next === undefined) return;
        event.preventDefault();
        const [key] = tabs[(next + tabs.length) % tabs.length]!;
        chooseDetailsTab(key, note);
        event.currentTarget.querySelector<HTMLElement>(`[data-tab="${key}"]`)?.focus();
      }}
    >
      {tabs.map(([key, label]) => (
        <button
          key={key}
          type="button"
          role="tab"
          id={`details-tab-${key}`}
          data-tab={key}
          aria-selected={shown === key}
          aria-controls="details-panel"
          tabIndex={shown === key ? 0 : -1}
          onClick={() => chooseDetailsTab(key, note)}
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
  const noteId = note?.id ?? null;
  const tab = shownTab(detailsTab.value, noteId);
  // Forget the choice once another contact shows, so coming back starts on "Details" too.
  useEffect(() => {
    if (detailsTab.peek().note !== noteId) chooseDetailsTab('details', noteId);
  }, [noteId]);
  const View = tab === 'details' ? detailsView.current : detailsTabs.get(tab)!.view;
  return (
    <aside class="details" aria-label="Contact details">
      <header class="details-header" data-window-controls="" onMouseDown={dragRegionDown}>
        <div class="details-heading">
          <h2>{headerOf(tab)}</h2>
          {note && <p class="details-note-title">{note.title || 'Untitled'}</p>}
        </div>
        <button type="button" class="icon-button" aria-label="Close note details" onClick={() => (detailsOpen.value = false)}>
          <Icon name="close" />
        </button>
      </header>
      <DetailsTabs note={noteId} shown={tab} />
      <div
        class="details-body"
        id="details-panel"
        data-scroll-key="details"
        {...(detailsTabs.size > 0 ? { role: 'tabpanel', 'aria-labelledby': `details-tab-${tab}` } : {})}
      >
        {note && View ? <View note={note.id} /> : <p class="empty-note">{note ? 'Details of this contact show here.' : 'Open a contact to see its details.'}</p>}
      </div>
    </aside>
  );
}
