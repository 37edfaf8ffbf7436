// The tools beside a note's text: its status line with the shortcut guide,
// the chapter navigator and the version history. The outline is a tab of the
// details sidebar.

import { useState } from 'preact/hooks';
import { chooseDetailsTab } from '../../../core/workspace/Details';
import { detailsOpen } from '../../../core/workspace/store';
import { backlinkCount } from '../../links/backlinks';
import { appState } from '../../../data/state/app';
import { parseBlocks } from '../markdown/blocks';
import { chaptersOf, countText, type Chapter } from '../markdown/plain';
import { noteDrafts, type DraftRegistry } from '../editor/drafts';
import { noteWindowPorts, storedText, type NotePorts } from '../editor/ports';
import { ShortcutGuide } from './ShortcutGuide';
import { VersionHistory } from './VersionHistory';
import { TemplateTools } from '../../properties/TemplateTools';
import { scrollToHeading } from './headingScroll';
import { useCountNow } from './firstCount';

const grouped = (n: number) => n.toLocaleString();

/** Whether a text's chapters deserve a navigator: 2 headings and a long text, or 4 headings. */
export function showsChapters(chapters: readonly Chapter[], text: string): boolean {
  return chapters.length >= 2 && (text.length >= 1200 || chapters.length >= 4);
}

/** The tick of a chapter entry: 28 px, 5 px less per level below 1, at least 10. */
export const tickWidth = (level: number) => Math.max(10, 28 - 5 * (level - 1));

export function NoteTools({
  id,
  ports = noteWindowPorts,
  drafts = noteDrafts,
  onFormat,
}: {
  id: string;
  ports?: NotePorts;
  drafts?: DraftRegistry;
  /** Applies a formatting command to the open editor, when there is one. */
  onFormat?: (format: string) => void;
}) {
  const [guide, setGuide] = useState(false);
  void appState.state.value;
  void drafts.version.value;
  const state = ports.state();
  const draft = drafts.get(ports.channel(), id);
  const text = draft ? draft.body.value : storedText(state, id).text;
  const { words, characters } = countText(text);
  const backlinks = useCountNow() ? backlinkCount(state, id) : undefined;
  const chapters = chaptersOf(parseBlocks(text));
  return (
    <div class="note-tools">
      <div class="note-status" role="group" aria-label="Note status">
        {backlinks !== undefined && (
          <button
            type="button"
            class="contact-link-button"
            aria-label={`${backlinks} backlinks`}
            title="Open backlinks"
            onClick={() => {
              chooseDetailsTab('backlinks', id);
              detailsOpen.value = true;
            }}
          >
            {grouped(backlinks)} backlinks
          </button>
        )}
        <span>{grouped(words)} words</span>
        <span title="Characters in Markdown source">{grouped(characters)} characters</span>
        <button type="button" class="contact-link-button" aria-haspopup="dialog" aria-expanded={guide} onClick={() => setGuide(!guide)}>
          Formatting and keyboard shortcuts
        </button>
      </div>
      {guide && <ShortcutGuide onClose={() => setGuide(false)} apply={onFormat} />}
      {showsChapters(chapters, text) && (
        <nav class="note-chapters" aria-label="Chapters">
          <ul
            onKeyDown={(event) => {
              const buttons = [...event.currentTarget.querySelectorAll('button')];
              const at = buttons.indexOf(document.activeElement as HTMLButtonElement);
              const next = { ArrowDown: at + 1, ArrowUp: at - 1, Home: 0, End: buttons.length - 1 }[event.key];
              if (next === undefined) return;
              event.preventDefault();
              buttons[Math.max(0, Math.min(buttons.length - 1, next))]?.focus();
            }}
          >
            {chapters.map((chapter) => (
              <li key={chapter.id}>
                <button type="button" title={chapter.preview} onClick={() => scrollToHeading(id, chapter.id, 'start')}>
                  <span class="note-chapter-tick" style={{ width: `${tickWidth(chapter.level)}px` }} aria-hidden="true" />
                  {chapter.title}
                </button>
              </li>
            ))}
          </ul>
        </nav>
      )}
      <VersionHistory id={id} ports={ports} drafts={drafts} />
      <TemplateTools note={id} />
    </div>
  );
}
