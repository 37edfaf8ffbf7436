/** The "Notes" section of a place or project page: its bound folder's contacts and a row to add one. */
import { useState } from 'preact/hooks';
import { router } from '../../core/router';
import { state } from '../../core/workspace/data';
import { clock } from '../../data/clock';
import { route } from '../../data/model/naming';
import { routes } from '../../data/model/routes';
import type { FolderRec, Rec } from '../../data/types';
import { boundFolderOf } from './bound';
import { run } from './actions';
import { lastEditLabel } from './meta';
import { ancestors, rowTitle, sortedChildren } from './rows';

const PAGE = 5;

export default function NotesSection({ record }: { record: Rec }) {
  const s = state.value;
  const folder = boundFolderOf(s, record.id);
  const [all, setAll] = useState(false);
  if (!folder) return null;
  const notes = sortedChildren(s, folder.id, 'updated').filter((r) => r.type !== 'folder');
  const shown = all ? notes : notes.slice(0, PAGE);
  const path = ancestors(s, folder.id).map(rowTitle).join(' › ');
  const today = clock.today();
  return (
    <section class="notes-section" aria-label="Notes">
      <header>
        <h3>
          Notes <span class="notes-count">{notes.length}</span>
        </h3>
        <a href={route(folder, s)}>Notes › {path}</a>
      </header>
      <ul>
        {shown.map((note) => (
          <li key={note.id}>
            <a href={routes.note(note.type === 'item' ? note.body?.slug ?? note.slug : note.slug)}>{rowTitle(note) || 'Untitled'}</a>
            <span class="notes-meta">{lastEditLabel(note.updated, today)}</span>
          </li>
        ))}
      </ul>
      {notes.length > PAGE && (
        <button type="button" class="button ghost" onClick={() => setAll(!all)}>
          {all ? 'Show fewer' : `Show all ${notes.length}`}
        </button>
      )}
      <CreateRow folder={folder} />
    </section>
  );
}

/** A button that turns into an input: Enter creates, Ctrl/Cmd+Enter creates and opens, Escape closes. */
function CreateRow({ folder }: { folder: FolderRec }) {
  const [open, setOpen] = useState(false);
  const [error, setError] = useState<{ text: string; alternative?: string; for: string } | null>(null);
  const label = `New contact in ${rowTitle(folder)}`;
  if (!open) {
    return (
      <button type="button" class="button ghost notes-create" onClick={() => setOpen(true)}>
        {label}
      </button>
    );
  }
  const create = async (input: HTMLInputElement, openAfter: boolean) => {
    const text = input.value.trim();
    if (!text) return;
    const title = error?.alternative && error.for === text ? error.alternative : text;
    const outcome = await run('page.create', { type: 'note', title, folder: folder.id });
    if (!outcome.ok) {
      const alternative = outcome.hint;
      setError({ text: outcome.message, for: text, ...(alternative ? { alternative } : {}) });
      return;
    }
    setError(null);
    input.value = '';
    if (openAfter && outcome.result.nav) router.go(outcome.result.nav);
  };
  return (
    <div class="notes-create-row">
      <input
        type="text"
        aria-label={label}
        placeholder={label}
        ref={(el) => el?.focus()}
        onKeyDown={(e) => {
          if (e.key === 'Enter') void create(e.currentTarget, e.ctrlKey || e.metaKey);
          else if (e.key === 'Escape') setOpen(false);
        }}
        onBlur={(e) => !e.currentTarget.value.trim() && setOpen(false)}
      />
      <span class="notes-hint">
        {error ? `${error.text}${error.alternative ? ` · ↵ creates ‘${error.alternative}’` : ''}` : '↵ create · ⌘↵ create and open · esc'}
      </span>
    </div>
  );
}
