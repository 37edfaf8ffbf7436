/** The quick-add line: a sentence becomes a todo; its chips show what was understood before Enter. */
import { useMemo, useRef, useState } from 'preact/hooks';
import { newOpId } from '../data/model/ids';
import { acceptSuggestion, parseQuick, unparse, type QuickParse } from '../data/parse';
import { dispatch } from '../data/pipeline';
import { appState } from '../data/state/app';
import { askPermissionOnce } from './reminders/notifications';
import { quickAddProblem, quickChips, type QuickDefaults } from './quickChips';

export const HINT = 'Try: Call Alex #home fri 17:00 remind 1h';

interface QuickAddProps {
  defaults?: QuickDefaults;
  placeholder?: string;
  hint?: string;
  autofocus?: boolean;
  allowNotes?: boolean;
  inputId?: string;
  onAdded?: (id: string) => void;
}

/** The line split into plain and chip pieces, for the coloured mirror behind the input. */
function mirrorPieces(line: string, parse: QuickParse): { text: string; kind?: string }[] {
  const marks = [...parse.chips.map((c) => ({ start: c.start, end: c.end, kind: c.kind }))];
  if (parse.suggestion) marks.push({ start: parse.suggestion.start, end: parse.suggestion.end, kind: 'suggestion' as never });
  marks.sort((a, b) => a.start - b.start);
  const out: { text: string; kind?: string }[] = [];
  let at = 0;
  for (const mark of marks) {
    if (mark.start < at) continue;
    if (mark.start > at) out.push({ text: line.slice(at, mark.start) });
    out.push({ text: line.slice(mark.start, mark.end), kind: mark.kind });
    at = mark.end;
  }
  if (at < line.length) out.push({ text: line.slice(at) });
  return out;
}

export function QuickAdd({ defaults = {}, placeholder = 'Add a todo…', hint = HINT, autofocus, allowNotes = true, inputId, onAdded }: QuickAddProps) {
  const today = appState.today.value;
  const state = appState.state.value;
  const [line, setLine] = useState('');
  const [dropped, setDropped] = useState<readonly (keyof QuickDefaults)[]>([]);
  const [focused, setFocused] = useState(false);
  const [error, setError] = useState('');
  const [busy, setBusy] = useState(false);
  const input = useRef<HTMLInputElement>(null);
  const mirror = useRef<HTMLDivElement>(null);

  const applied = useMemo(() => {
    const out: QuickDefaults = { ...defaults };
    for (const key of dropped) delete out[key];
    return out;
  }, [defaults, dropped]);
  const parse = useMemo(() => parseQuick(line, today, state), [line, today, state]);
  const chips = line.trim() || parse.suggestion ? quickChips(parse, applied, today, state) : [];
  const problem = quickAddProblem(parse, applied);

  const set = (next: string) => {
    setLine(next);
    setError('');
  };
  const refocus = () => requestAnimationFrame(() => input.current?.focus());

  const add = async () => {
    if (!line.trim() || busy) return;
    if (parse.kind === 'note') {
      if (!allowNotes) return;
      setBusy(true);
      const result = await dispatch('page.create', { type: 'note', title: parse.title || 'Untitled' }, { onError: (e) => setError(e.message) });
      setBusy(false);
      if (result) set('');
      return;
    }
    // Nothing that could never fire is created: the line waits for a day.
    if (problem) {
      setError(problem);
      return;
    }
    setBusy(true);
    const id = `todo:${newOpId()}`;
    const result = await dispatch('todo.add', { id, text: line, defaults: applied }, { onError: (e) => setError(e.message) });
    setBusy(false);
    if (!result) return;
    if (parse.reminder) void askPermissionOnce();
    set('');
    setDropped([]);
    onAdded?.(id);
  };

  const onKeyDown = (event: KeyboardEvent) => {
    if (event.key === 'Enter' && !event.isComposing) {
      event.preventDefault();
      void add();
    } else if (event.key === 'Tab' && !event.shiftKey && parse.suggestion) {
      event.preventDefault();
      set(acceptSuggestion(line, parse));
    } else if (event.key === 'Escape') {
      if (line) {
        event.preventDefault();
        event.stopPropagation();
        set('');
      } else input.current?.blur();
    }
  };

  return (
    <div class="quick-add">
      <div class="quick-add-field">
        <div ref={mirror} class="quick-add-mirror" aria-hidden="true">
          {mirrorPieces(line, parse).map((piece, i) => (piece.kind ? <mark key={i} class={`qa-${piece.kind}`}>{piece.text}</mark> : <span key={i}>{piece.text}</span>))}
        </div>
        <input
          ref={input}
          id={inputId}
          class="quick-add-input"
          type="text"
          autoFocus={autofocus}
          aria-label={placeholder.replace(/…$/, '')}
          aria-invalid={error ? true : undefined}
          aria-describedby={error ? `${inputId ?? 'quick-add'}-error` : undefined}
          placeholder={placeholder}
          value={line}
          spellcheck={false}
          autocomplete="off"
          onInput={(e) => set((e.currentTarget as HTMLInputElement).value)}
          onScroll={(e) => {
            if (mirror.current) mirror.current.scrollLeft = (e.currentTarget as HTMLInputElement).scrollLeft;
          }}
          onKeyDown={onKeyDown}
          onFocus={() => setFocused(true)}
          onBlur={() => setFocused(false)}
        />
      </div>
      {error && (
        <p class="quick-add-error" id={`${inputId ?? 'quick-add'}-error`} role="alert">
          {error}
        </p>
      )}
      {chips.length > 0 || parse.suggestion ? (
        <div class="quick-add-chips" role="group" aria-label="Understood">
          {chips.map((chip) => (
            <button
              key={chip.key}
              type="button"
              class={`qa-chip qa-${chip.kind}${chip.problem ? ' problem' : ''}`}
              aria-label={chip.drop ? `${chip.label}, the default. Remove it` : `${chip.label}. Remove from the parse`}
              onClick={() => {
                if (chip.drop) setDropped([...dropped, chip.drop]);
                else if (chip.chip) set(unparse(line, chip.chip));
                refocus();
              }}
            >
              {chip.color && <span class={`color-square color-${chip.color}`} aria-hidden="true" />}
              {chip.label}
            </button>
          ))}
          {parse.suggestion && (
            <button
              type="button"
              class="qa-chip qa-suggestion"
              onClick={() => {
                set(acceptSuggestion(line, parse));
                refocus();
              }}
            >
              {parse.suggestion.label} ⇥
            </button>
          )}
        </div>
      ) : (
        focused && !line && <p class="quick-add-hint">{hint}</p>
      )}
    </div>
  );
}
