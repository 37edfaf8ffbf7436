/** The page of an empty tab: start a contact or pick up a recent one. */
import { useState } from 'preact/hooks';
import { noteViews } from '../../data/model/views';
import { Icon } from '../ui/Icon';
import { state } from './data';
import { newContact, openNote, tabs } from './store';

export function NewTabPage({ pane }: { pane: number }) {
  const [filter, setFilter] = useState('');
  const [error, setError] = useState('');
  const model = tabs.value;
  const shownElsewhere = new Set([model.pane1Note, ...model.side.map((p) => p.shown)].filter((_shown, i) => i !== pane));
  const needle = filter.trim().toLowerCase();
  const notes = noteViews(state.value)
    .filter((n) => !n.archived && !shownElsewhere.has(n.id) && (n.title || 'Untitled').toLowerCase().includes(needle))
    .slice(0, 8);
  const open = (id: string) => openNote(id, pane).catch((e: unknown) => setError(e instanceof Error ? e.message : String(e)));
  return (
    <section class="new-tab-page" aria-labelledby={`new-tab-title-${pane}`}>
      <h1 id={`new-tab-title-${pane}`}>New tab</h1>
      <p class="lead">Start a contact or pick up where you left off.</p>
      <button type="button" class="button primary" onClick={newContact}>
        <Icon name="plus" /> New contact
      </button>
      <label class="field new-tab-filter">
        <span class="visually-hidden">Filter contacts</span>
        <input type="search" placeholder="Filter contacts…" value={filter} onInput={(e) => setFilter((e.currentTarget as HTMLInputElement).value)} />
      </label>
      {notes.length > 0 ? (
        <ul class="note-list">
          {notes.map((note) => (
            <li key={note.id}>
              <button type="button" class="note-row" onClick={() => void open(note.id)}>
                <Icon name="note" />
                <span>{note.title || 'Untitled'}</span>
              </button>
            </li>
          ))}
        </ul>
      ) : (
        <p class="empty-note">{needle ? 'No contact matches.' : 'No contacts to pick up yet.'}</p>
      )}
      {error && (
        <p class="inline-error" role="alert">
          {error}
        </p>
      )}
    </section>
  );
}
