// A note's text: the rendered read view, and a plain text area while editing.
// The draft lives in the page's draft buffers, so it outlives this component.

import type { JSX } from 'preact';
import { memo } from 'preact/compat';
import { useEffect, useLayoutEffect, useMemo, useRef } from 'preact/hooks';
import { normaliseKey, shortcutCombo } from '../../../core/keys/combo';
import { appState } from '../../../data/state/app';
import { applyFormat, FORMAT_ENTRIES } from '../tools/format';
import { renderBlocks, type RenderOptions } from '../markdown/render';
import type { Block } from '../markdown/types';
import { useLinkCompletion } from '../../links/LinkCompletion';
import { toggleTask } from '../markdown/tasks';
import { noteDrafts, type DraftRegistry } from './drafts';
import { useBlockSlices } from './readSlices';
import { NoteTextEditor } from './noteTextEditor';
import { noteWindowPorts, storedBody, storedText, type NotePorts } from './ports';

export interface TextEditorProps {
  id: string;
  label?: string;
  placeholder?: string;
  hideLeadingHeading?: boolean;
  ports?: NotePorts;
  drafts?: DraftRegistry;
  /** Receives the editor, for hosts that call its edit and flush. */
  editorRef?: (editor: NoteTextEditor | null) => void;
}

const MIN_HEIGHT = 120;

const FORMAT_BY_COMBO = new Map(FORMAT_ENTRIES.flatMap((entry) => entry.keys.map((key) => [shortcutCombo(key), entry.id] as const)));

/** Formatting for the note's open editor, set while one is editing. */
const openFormatters = new Map<string, (format: string) => void>();

/** Applies a formatting command to the note's open editor; false when none is editing. */
export function formatOpenEditor(note: string, format: string): boolean {
  const apply = openFormatters.get(note);
  apply?.(format);
  return apply !== undefined;
}
const CARET_KEYS = new Set(['ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', 'Home', 'End', 'PageUp', 'PageDown']);
const ACTIVE = 'a, button, input, select, textarea, summary, label';
/** One slice of a read view; earlier slices are not built again as later ones arrive. */
const ReadSlice = memo(function ReadSlice({ blocks, options }: { blocks: readonly Block[]; options: RenderOptions }) {
  return <>{renderBlocks(blocks, options)}</>;
});

/** Read view of a text, with live task boxes that toggle through `onToggle`. */
export function ReadView({
  text,
  label,
  placeholder,
  hideLeadingHeading,
  onEdit,
  onToggle,
}: {
  text: string;
  label: string;
  placeholder: string;
  hideLeadingHeading?: boolean;
  onEdit: () => void;
  onToggle?: (line: number) => void;
}) {
  const slices = useBlockSlices(text);
  const options = useMemo<RenderOptions>(() => ({ onToggleTask: onToggle }), [onToggle]);
  const leading = useMemo<RenderOptions>(() => ({ hideLeadingHeading, onToggleTask: onToggle }), [hideLeadingHeading, onToggle]);
  // The leading heading is the first block of the first slice that has any.
  const first = slices.findIndex((blocks) => blocks.length > 0);
  const empty = text.trim() === '';
  return (
    <div
      class={empty ? 'note-read note-read-empty' : 'note-read'}
      role="region"
      tabIndex={0}
      aria-label={`${label}. Edit`}
      onClick={(event) => {
        if ((event.target as Element).closest(ACTIVE)) return;
        onEdit();
      }}
      onKeyDown={(event) => {
        if (event.key !== 'Enter' || event.target !== event.currentTarget) return;
        event.preventDefault();
        onEdit();
      }}
    >
      {empty ? (
        <p class="note-placeholder">{placeholder}</p>
      ) : (
        slices.map((blocks, n) => <ReadSlice key={n} blocks={blocks} options={n === first ? leading : options} />)
      )}
    </div>
  );
}

function grow(area: HTMLTextAreaElement): void {
  area.style.height = 'auto';
  area.style.height = `${Math.max(MIN_HEIGHT, area.scrollHeight + 2)}px`;
}

export function TextEditor({
  id,
  label = 'Body',
  placeholder = 'Write something…',
  hideLeadingHeading,
  ports = noteWindowPorts,
  drafts = noteDrafts,
  editorRef,
}: TextEditorProps) {
  const editor = useMemo(() => new NoteTextEditor(id, ports, drafts), [id, ports, drafts]);
  useEffect(() => {
    editorRef?.(editor);
    return () => {
      editorRef?.(null);
      editor.dispose();
    };
  }, [editor, editorRef]);

  // Subscribes to workspace changes; the ports read the same state.
  void appState.state.value;
  const state = ports.state();
  useEffect(() => editor.sync(state), [editor, state]);

  const area = useRef<HTMLTextAreaElement | null>(null);
  const editing = editor.mode.value === 'editing';
  const buffer = editor.buffer.value;
  const draft = buffer?.body.value ?? '';
  useLayoutEffect(() => {
    if (area.current) grow(area.current);
  }, [draft, editing]);
  const wasEditing = useRef(false);
  useLayoutEffect(() => {
    if (editing && !wasEditing.current && area.current) {
      area.current.focus();
      const end = area.current.value.length;
      area.current.setSelectionRange(end, end);
    }
    wasEditing.current = editing;
  }, [editing]);

  const completion = useLinkCompletion(area, (text, caret) => {
    editor.input(text);
    const el = area.current;
    if (!el) return;
    el.value = text;
    el.focus();
    el.setSelectionRange(caret, caret);
    grow(el);
  });

  const toggle = useMemo(
    () => (line: number) => {
      const { text, hash } = storedText(ports.state(), id);
      const next = toggleTask(text, line);
      if (next !== null) void ports.dispatch('body.set', { id, body: next, base: hash });
    },
    [ports, id],
  );

  const format = (id_: string) => {
    const el = area.current;
    if (!el) return;
    const next = applyFormat(id_, { text: el.value, start: el.selectionStart, end: el.selectionEnd });
    editor.input(next.text);
    el.value = next.text;
    el.focus();
    el.setSelectionRange(next.start, next.end);
  };
  useEffect(() => {
    if (!editing) return;
    openFormatters.set(id, format);
    return () => {
      if (openFormatters.get(id) === format) openFormatters.delete(id);
    };
  });

  if (!editing || !buffer) {
    return (
      <div class="note-text" data-editor={id} data-state="read">
        <ReadView
          text={storedBody(state, id)}
          label={label}
          placeholder={placeholder}
          hideLeadingHeading={hideLeadingHeading}
          onEdit={() => editor.edit()}
          onToggle={toggle}
        />
      </div>
    );
  }

  const error = buffer.error.value;
  const sending = buffer.sending.value !== null;
  const conflict = editor.conflict.value;
  const onKeyDown = (event: JSX.TargetedKeyboardEvent<HTMLTextAreaElement>) => {
    if (completion.keyDown(event)) return;
    const formatting = FORMAT_BY_COMBO.get(normaliseKey(event));
    if (formatting) {
      event.preventDefault();
      event.stopPropagation();
      format(formatting);
      return;
    }
    const done = event.key === 'Escape' || (event.key === 'Enter' && (event.ctrlKey || event.metaKey));
    if (!done) return;
    event.preventDefault();
    event.stopPropagation();
    void editor.finish();
  };
  return (
    <div
      class="note-text"
      data-editor={id}
      data-state="editing"
      onFocusCapture={() => editor.focused()}
      onBlurCapture={(event) => {
        const next = event.relatedTarget as Node | null;
        if (next && event.currentTarget.contains(next)) return;
        editor.blurred();
      }}
    >
      {conflict !== null && (
        <div class="note-conflict" role="alert">
          <span>Updated elsewhere</span>
          <button type="button" class="contact-link-button" disabled={sending} onClick={() => editor.showBoth()}>
            Show both
          </button>
          <button type="button" class="contact-link-button" disabled={sending} onClick={() => editor.useTheirs()}>
            Use theirs
          </button>
        </div>
      )}
      {editor.recovered.value && <p class="note-recovered">Recovered unsaved text from this tab.</p>}
      <textarea
        ref={area}
        class="contact-input note-textarea"
        spellcheck
        aria-label={label}
        placeholder={placeholder}
        value={draft}
        onInput={(event) => {
          editor.input(event.currentTarget.value);
          grow(event.currentTarget);
          completion.refresh();
        }}
        onKeyDown={onKeyDown}
        onKeyUp={(event) => {
          // ↑/↓ move inside an open list; other caret keys ask again.
          const listKey = completion.isOpen && (event.key === 'ArrowUp' || event.key === 'ArrowDown');
          if (CARET_KEYS.has(event.key) && !listKey) completion.refresh();
        }}
        onClick={() => completion.refresh()}
        onBlur={() => completion.close()}
      />
      {completion.list}
      <p class="note-hint">markdown · @ # [[ link · esc done</p>
      {error && (
        <div class="note-error" role="alert">
          <span>Not saved. Your text is still here.</span>
          <button type="button" class="contact-link-button" onClick={() => void editor.save(true)}>
            Try again
          </button>
          <span class="note-error-reason">{error}</span>
        </div>
      )}
    </div>
  );
}
