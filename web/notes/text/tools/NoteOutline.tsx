// The Outline tab of the details sidebar: a note's headings, each scrolling
// the rendered heading into view and offering to bookmark it.

import { useMemo } from 'preact/hooks';
import { Icon } from '../../../core/ui/Icon';
import { appState } from '../../../data/state/app';
import { bookmarkHeading } from '../../bookmarks/actions';
import { noteDrafts, type DraftRegistry } from '../editor/drafts';
import { noteWindowPorts, storedText, type NotePorts } from '../editor/ports';
import { parseBlocks } from '../markdown/blocks';
import { chaptersOf } from '../markdown/plain';
import { scrollToHeading } from './headingScroll';

/** Indentation of an outline entry: 12 px per level below 1. */
export const outlineIndent = (level: number) => 12 * (level - 1);

export function NoteOutline({ note, ports = noteWindowPorts, drafts = noteDrafts }: { note: string; ports?: NotePorts; drafts?: DraftRegistry }) {
  void appState.state.value;
  void drafts.version.value;
  // An open draft's headings, so the outline follows the typing.
  const draft = drafts.get(ports.channel(), note);
  const text = draft ? draft.body.value : storedText(ports.state(), note).text;
  const chapters = useMemo(() => chaptersOf(parseBlocks(text)), [text]);
  return (
    <section class="note-outline" aria-label="Outline">
      <h3 class="note-outline-heading">Outline · {chapters.length} headings</h3>
      {chapters.length === 0 ? (
        <p class="note-hint">Add Markdown headings to navigate this note.</p>
      ) : (
        <ul>
          {chapters.map((chapter) => {
            const title = chapter.title || 'Untitled';
            return (
              <li key={chapter.id} class="note-outline-row" style={{ paddingLeft: `${outlineIndent(chapter.level)}px` }}>
                <button type="button" class="contact-link-button" onClick={() => scrollToHeading(note, chapter.id, 'center')}>
                  {title}
                </button>
                <button
                  type="button" class="contact-icon-button" aria-label={`Bookmark heading ${title}`} title="Bookmark heading"
                  onClick={() => void bookmarkHeading(note, chapter.id)}
                >
                  <Icon name="bookmark" size={12} />
                </button>
              </li>
            );
          })}
        </ul>
      )}
    </section>
  );
}
