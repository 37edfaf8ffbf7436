// The navigation bar of a side pane's note: back and forward between the
// notes this pane has shown, the note's folder path and its title.

import { useEffect, useRef } from 'preact/hooks';
import { folderPath } from '../../../data/model/workspace';
import type { WorkspaceState } from '../../../data/types';
import { isTextField } from '../../../core/keys/combo';
import { noteOf, routeOf, state } from '../../../core/workspace/data';
import { openNote, tabs } from '../../../core/workspace/store';
import { shownIn } from '../../../core/workspace/tabs';
import { NoteTrail } from './noteTrail';

const PANE_NAMES = ['first pane', 'second pane', 'third pane'];

// One trail per pane, kept while the pane's content changes.
const trails = new Map<number, NoteTrail>();

export function trailOf(pane: number): NoteTrail {
  let trail = trails.get(pane);
  if (!trail) trails.set(pane, (trail = new NoteTrail()));
  return trail;
}

/** A note back or forward may show here: live, not archived, and not shown in another pane. */
export function showableIn(s: WorkspaceState, pane: number, shownElsewhere: (note: string) => boolean) {
  return (note: string) => {
    const view = noteOf(s, note);
    return view !== null && !view.archived && !shownElsewhere(note);
  };
}

export function PaneNoteNav({ note, pane }: { note: string; pane: number }) {
  const trail = trailOf(pane);
  trail.open(note);
  const s = state.value;
  const model = tabs.value;
  const elsewhere = (id: string) => [0, 1, 2].some((other) => other !== pane && shownIn(model, other) === id);
  const showable = showableIn(s, pane, elsewhere);
  const canBack = trail.peek(-1, showable) !== undefined;
  const canForward = trail.peek(1, showable) !== undefined;
  const go = (step: -1 | 1) => {
    const to = trail.go(step, showable);
    if (to) void openNote(to, pane);
  };

  const bar = useRef<HTMLElement>(null);
  const goRef = useRef(go);
  goRef.current = go;
  useEffect(() => {
    // Alt+← and Alt+→ anywhere in this pane outside text fields.
    const paneEl = bar.current?.closest('[data-tab-pane]');
    if (!paneEl) return;
    const onKey = (event: Event) => {
      const key = event as KeyboardEvent;
      if (!key.altKey || key.ctrlKey || key.metaKey || key.shiftKey || isTextField(key.target as Element | null)) return;
      if (key.key !== 'ArrowLeft' && key.key !== 'ArrowRight') return;
      key.preventDefault();
      key.stopPropagation();
      goRef.current(key.key === 'ArrowLeft' ? -1 : 1);
    };
    paneEl.addEventListener('keydown', onKey);
    return () => paneEl.removeEventListener('keydown', onKey);
  }, []);

  const view = noteOf(s, note);
  const folders = view?.folder ? folderPath(s, view.folder) : [];
  const name = PANE_NAMES[pane] ?? `pane ${pane + 1}`;
  return (
    <nav ref={bar} class="note-nav" aria-label={`Navigation in ${name}`}>
      <button type="button" class="note-nav-step" aria-label={`Back in ${name}`} title="Back (Alt+←)" disabled={!canBack} onClick={() => go(-1)}>
        ←
      </button>
      <button type="button" class="note-nav-step" aria-label={`Forward in ${name}`} title="Forward (Alt+→)" disabled={!canForward} onClick={() => go(1)}>
        →
      </button>
      <ol class="note-nav-path">
        {folders.map((folder) => (
          <li key={folder.id}>
            <a href={routeOf(s, folder.id)}>{folder.title || 'Vault'}</a>
          </li>
        ))}
        <li aria-current="page">{view?.title || 'Untitled'}</li>
      </ol>
    </nav>
  );
}
