/** What a pane shows for views whose feature has not registered its page. */
import { noteViews } from '../../data/model/views';
import { title } from '../../data/model/naming';
import { compareText } from '../../data/clock';
import type { NoteView, Rec } from '../../data/types';
import { Icon } from '../ui/Icon';
import { state } from './data';
import { newContact, openNote } from './store';

export function LibraryFallback() {
  const notes = [...noteViews(state.value)].filter((n) => !n.archived).sort((a, b) => compareText(a.title || 'Untitled', b.title || 'Untitled'));
  return (
    <section class="library" aria-labelledby="library-title">
      <header class="page-header">
        <h1 id="library-title">All contacts</h1>
        <span class="count">{notes.length}</span>
        <span class="spacer" />
        <button type="button" class="button primary" onClick={newContact}>
          <Icon name="plus" /> New contact
        </button>
      </header>
      {notes.length === 0 ? (
        <div class="empty-state">
          <h2>Your contacts, at home.</h2>
          <p>Create your first contact. Everything stays on this device.</p>
        </div>
      ) : (
        <ul class="note-list">
          {notes.map((note) => (
            <li key={note.id}>
              <button type="button" class="note-row" onClick={() => void openNote(note.id, 0)}>
                <span class="avatar" aria-hidden="true">
                  {(note.title || 'U').charAt(0).toUpperCase()}
                </span>
                <span>{note.title || 'Untitled'}</span>
              </button>
            </li>
          ))}
        </ul>
      )}
    </section>
  );
}

export function NoteFallback({ note }: { note: NoteView }) {
  const body = state.value.bodies.get(note.id) ?? '';
  return (
    <article class="note-page" aria-labelledby={`note-title-${note.id}`}>
      <h1 id={`note-title-${note.id}`}>{note.title || 'Untitled'}</h1>
      {body ? <div class="note-text">{body}</div> : <p class="empty-note">No notes yet.</p>}
    </article>
  );
}

export function RecordFallback({ record }: { record: Rec }) {
  return (
    <article class="note-page">
      <h1>{title(record, state.value)}</h1>
      <p class="empty-note">This page arrives with its unit.</p>
    </article>
  );
}
