// A note's previous texts: choose one, read it, restore it.

import { signal } from '@preact/signals';
import { useEffect, useRef, useState } from 'preact/hooks';
import type { Revision } from '../../../data/notebook/history';
import { noteDrafts, type DraftRegistry } from '../editor/drafts';
import { noteWindowPorts, storedText, type NotePorts } from '../editor/ports';
import { noteRevisions } from '../resources';
import { ReadOnlyText } from '../markdown/ReadOnlyText';

export const RESTORED = 'Previous text restored. The replaced text is kept in history.';

/** Asks the version history of a note to open and take the focus ("History" in the note menu). */
export const historyRequest = signal<{ note: string } | null>(null);

export function showVersionHistory(note: string): void {
  historyRequest.value = { note };
}

const characters = (text: string) => {
  let n = 0;
  for (const _ of text) n++;
  return n;
};

export function VersionHistory({
  id,
  revisions = noteRevisions(id),
  ports = noteWindowPorts,
  drafts = noteDrafts,
}: {
  id: string;
  revisions?: Revision[];
  ports?: NotePorts;
  drafts?: DraftRegistry;
}) {
  const [chosen, setChosen] = useState('');
  const box = useRef<HTMLDetailsElement>(null);
  const request = historyRequest.value;
  useEffect(() => {
    if (request?.note !== id || !box.current) return;
    historyRequest.value = null;
    box.current.open = true;
    box.current.scrollIntoView({ block: 'nearest' });
    box.current.querySelector('summary')?.focus();
  }, [request, id]);
  const [outcome, setOutcome] = useState<{ ok: boolean; text: string } | null>(null);
  const revision = revisions.find((entry) => entry.id === chosen);
  const restore = async () => {
    if (!revision) return;
    // Drafts first, so the restore is based on what is really stored.
    if (!(await drafts.flushAll())) return setOutcome({ ok: false, text: 'Save or discard the open draft first.' });
    const outcomeOf = await ports.dispatch('body.set', { id, body: revision.body, base: storedText(ports.state(), id).hash });
    setOutcome(outcomeOf.ok ? { ok: true, text: RESTORED } : { ok: false, text: outcomeOf.message || 'Zumo could not save this note.' });
  };
  return (
    <details ref={box} class="note-tool note-versions">
      <summary>Version history · {revisions.length}</summary>
      <p class="note-hint">
        Up to 20 previous text versions per note, within a shared 4 MiB history allowance. Older versions are removed when that allowance is reached.
      </p>
      <label class="contact-field">
        <span>Previous version</span>
        <select
          class="contact-input"
          aria-label="Previous version"
          value={chosen}
          onChange={(event) => {
            setChosen(event.currentTarget.value);
            setOutcome(null);
          }}
        >
          <option value="">Choose a version</option>
          {revisions.map((entry) => (
            <option key={entry.id} value={entry.id}>
              {entry.at.replace('T', ' ')} · {characters(entry.body)} characters
            </option>
          ))}
        </select>
      </label>
      {revision && (
        <>
          <ReadOnlyText text={revision.body} label="Chosen version" class="note-version-text" />
          <button type="button" class="contact-secondary" onClick={() => void restore()}>
            Restore this text
          </button>
        </>
      )}
      {outcome && (
        <p class={outcome.ok ? 'note-hint' : 'note-error'} role={outcome.ok ? 'status' : 'alert'}>
          {outcome.text}
        </p>
      )}
    </details>
  );
}
