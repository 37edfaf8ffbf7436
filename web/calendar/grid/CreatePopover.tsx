/** The small dialog next to a drawn ghost: an event or a todo, titled by the quick-add parser. */
import { useEffect, useRef, useState } from 'preact/hooks';
import { openSheet } from '../../core/overlays/sheets';
import { toast } from '../../core/overlays/toasts';
import { addDays, dateRange, dayTitle } from '../../data/clock';
import { newOpId } from '../../data/model/ids';
import { parseQuick } from '../../data/parse';
import { landFromGhost } from '../dnd/landing';
import { dispatch, undo } from '../../data/pipeline';
import { appState } from '../../data/state/app';
import { cut48 } from '../../data/ops/texts';
import { cancelDrawing, creating, withinDoubleClick, type Ghost } from './drawing';
import { clockLabel, dateTimeAt } from './slots';

type Kind = 'event' | 'todo';

export function ghostRange(g: Ghost, today: string): string {
  if (g.allDay) return g.lastDay === g.day ? dayTitle(g.day) : dateRange(g.day, g.lastDay, today);
  return `${dayTitle(g.day)} · ${clockLabel(g.start)}–${clockLabel(g.end)}`;
}

/** The calls that create what the popover describes. */
export function createCall(kind: Kind, g: Ghost, text: string, today: string, id: string): { op: string; args: Record<string, unknown> } | { error: string } {
  const parsed = parseQuick(text, today, appState.state.peek());
  const title = parsed.title.trim();
  if (!title) return { error: 'Add a title' };
  if (kind === 'event') {
    const fields: Record<string, unknown> = g.allDay
      ? { title, start: g.day, end: addDays(g.lastDay, 1), allDay: true }
      : { title, start: dateTimeAt(g.day, g.start), end: dateTimeAt(g.day, g.end), allDay: false };
    if (parsed.context) fields.context = parsed.context;
    if (parsed.people.length > 0) fields.attendees = parsed.people;
    return { op: 'event.create', args: { id, fields } };
  }
  const defaults: Record<string, unknown> = { day: g.day };
  if (!g.allDay) {
    defaults.time = clockLabel(g.start);
    defaults.duration = g.end - g.start;
  } else if (g.lastDay !== g.day) defaults.deadline = g.lastDay;
  return { op: 'todo.add', args: { id, text, defaults } };
}

export function CreatePopover() {
  const open = creating.value;
  const today = appState.today.value;
  const [kind, setKind] = useState<Kind>('event');
  const [text, setText] = useState('');
  const [error, setError] = useState('');
  const box = useRef<HTMLDivElement>(null);
  const input = useRef<HTMLInputElement>(null);
  const textRef = useRef(text);
  textRef.current = text;

  useEffect(() => {
    if (!open) return;
    setError('');
    input.current?.focus();
  }, [open]);

  const create = async (andOpen: boolean) => {
    if (!open) return;
    const prefix = kind === 'event' ? 'event' : 'todo';
    const id = `${prefix}:${newOpId()}`;
    const call = createCall(kind, open.ghost, textRef.current, today, id);
    if ('error' in call) {
      setError(call.error);
      return;
    }
    const result = await dispatch(call.op, call.args, { quiet: kind === 'event', onError: (e) => setError(e.message) });
    if (!result) return;
    if (kind === 'event') {
      const title = cut48(String((call.args.fields as { title: string }).title));
      toast(`Created ${title} · ${ghostRange(open.ghost, today)}`, { undo: () => void undo(result.txId) });
    }
    setText('');
    // The new block flashes where it was drawn; a timed one glides from the ghost into its lane.
    const drawn = open.ghost.allDay ? undefined : document.querySelector('.plan-ghost:not(.moving)')?.getBoundingClientRect();
    cancelDrawing();
    landFromGhost([id], { key: `new|${open.ghost.day}` }, drawn);
    if (andOpen) openSheet(kind, { id });
  };

  // A press outside creates when there is a title and closes otherwise; a quick second click on the grid is a double click.
  useEffect(() => {
    if (!open) return;
    const outside = (event: PointerEvent) => {
      if (box.current?.contains(event.target as Node)) return;
      if (withinDoubleClick(event.timeStamp) && (event.target as Element).closest?.('.plan-col')) return;
      event.stopPropagation();
      if (textRef.current.trim()) void create(false);
      else cancelDrawing();
    };
    document.addEventListener('pointerdown', outside, true);
    return () => document.removeEventListener('pointerdown', outside, true);
  }, [open, kind]);

  if (!open) return null;
  const moreOptions = () => {
    if (kind === 'todo') return void create(true);
    const g = open.ghost;
    const args: Record<string, string> = { new: '1', date: g.day, title: text.trim() };
    if (g.allDay) args.allDay = '1';
    else Object.assign(args, { time: clockLabel(g.start), end: clockLabel(g.end === 1440 ? 1439 : g.end) });
    cancelDrawing();
    openSheet('event', args);
  };
  const onKeyDown = (event: KeyboardEvent) => {
    const switchTo = (next: Kind) => {
      event.preventDefault();
      event.stopPropagation();
      setKind(next);
    };
    if (event.key === 'Escape') {
      event.preventDefault();
      event.stopPropagation();
      cancelDrawing();
    } else if (event.key === 'Enter') {
      event.preventDefault();
      event.stopPropagation();
      void create(event.ctrlKey || event.metaKey);
    } else if (event.key === 'Tab' && event.target === input.current) switchTo(kind === 'event' ? 'todo' : 'event');
    else if (event.altKey && (event.key === 'e' || event.key === 'E')) switchTo('event');
    else if (event.altKey && (event.key === 't' || event.key === 'T')) switchTo('todo');
  };
  const left = Math.min(open.x + 12, window.innerWidth - 300);
  const top = Math.min(open.y, window.innerHeight - 220);
  return (
    <div ref={box} class="plan-create" role="dialog" aria-label={kind === 'event' ? 'New event' : 'New todo'} style={{ left: `${Math.max(8, left)}px`, top: `${Math.max(8, top)}px` }} onKeyDown={onKeyDown}>
      <div class="plan-create-switch" role="radiogroup" aria-label="Create">
        {(['event', 'todo'] as const).map((k) => (
          <button key={k} type="button" role="radio" aria-checked={kind === k} onClick={() => setKind(k)}>
            {k === 'event' ? 'Event' : 'Todo'}
          </button>
        ))}
      </div>
      <p class="plan-create-range">{ghostRange(open.ghost, today)}</p>
      <input ref={input} class="plan-create-title" aria-label="Title" placeholder="Title…" value={text} onInput={(e) => (setText((e.currentTarget as HTMLInputElement).value), setError(''))} />
      {error && (
        <p class="error-line" role="alert">
          {error}
        </p>
      )}
      <div class="plan-create-actions">
        <button type="button" class="button" onClick={moreOptions}>
          More options…
        </button>
        <button type="button" class="button primary" onClick={() => void create(false)}>
          {kind === 'event' ? 'Create event' : 'Add todo'}
        </button>
      </div>
    </div>
  );
}
