/** The when popover: typed text, day presets, a month grid and the reminder presets of one todo. */
import { useEffect, useLayoutEffect, useRef, useState } from 'preact/hooks';
import { RANK, registerLayer } from '../../core/overlays/layers';
import { Icon } from '../../core/ui/Icon';
import { phone } from '../../core/workspace/layout';
import { addDays, addMonths, monthLabel, weekdayDate } from '../../data/clock';
import { todoView } from '../../data/model/views';
import { todoReminderMoment } from '../../data/ops/reminderRules';
import { durationText } from '../../data/ops/texts';
import { nextWeekDay, weekendDay } from '../../data/parse';
import { appState } from '../../data/state/app';
import type { TodoView } from '../../data/types';
import { applyWhenValue } from '../apply';
import { TODO_REMINDER_PRESETS, todoPresetReminder } from '../reminders/presets';
import { whenOf, type WhenValue } from '../whenValue';
import { closeWhen, whenRequest, type WhenMode, type WhenRequest } from './whenStore';
import { monthGrid, reminderConsequence, typedOutcome } from './whenText';

const WEEKDAY_INITIALS = ['Mo', 'Tu', 'We', 'Th', 'Fr', 'Sa', 'Su'];

function Popover({ request, todo }: { request: WhenRequest; todo: TodoView }) {
  const today = appState.today.value;
  const now = appState.now.value;
  const state = appState.state.value;
  const [mode, setMode] = useState<WhenMode>(request.mode);
  const [text, setText] = useState('');
  const [preview, setPreview] = useState<string | null | undefined>(undefined);
  const [shown, setShown] = useState(`${(todo.day ?? today).slice(0, 7)}-01`);
  const box = useRef<HTMLDivElement>(null);
  const field = useRef<HTMLInputElement>(null);
  const [place, setPlace] = useState<{ left: number; top: number } | undefined>(undefined);

  useEffect(() => registerLayer(() => closeWhen(), RANK.picker), []);
  useEffect(() => field.current?.focus(), [mode]);
  useLayoutEffect(() => {
    if (phone.value || !box.current) return;
    const anchor = request.anchor?.getBoundingClientRect();
    const size = box.current.getBoundingClientRect();
    const left = Math.max(8, Math.min((anchor?.left ?? 80), window.innerWidth - size.width - 8));
    const below = (anchor?.bottom ?? 80) + 4;
    const top = below + size.height > window.innerHeight - 8 ? Math.max(8, (anchor?.top ?? 80) - size.height - 4) : below;
    setPlace({ left, top });
  }, [request.seq, mode]);
  useEffect(() => {
    // A press outside the popover, its anchor, pickers, menus and toasts closes it.
    const onDown = (event: PointerEvent) => {
      const target = event.target as Element | null;
      if (!target || box.current?.contains(target) || request.anchor?.contains(target)) return;
      if (target.closest('.picker, .menu, [role="menu"], .toast, .toasts')) return;
      closeWhen();
    };
    document.addEventListener('pointerdown', onDown, true);
    return () => document.removeEventListener('pointerdown', onDown, true);
  }, [request]);

  const apply = (value: WhenValue) => {
    closeWhen();
    void applyWhenValue(todo, value);
  };
  const pickDay = (day: string | null) => {
    if (day === null) {
      const { day: _d, time: _t, duration: _du, ...rest } = whenOf(todo);
      apply(rest);
    } else apply({ ...whenOf(todo), day });
  };

  const outcome = text.trim() ? typedOutcome(text, mode, todo, today, state) : undefined;
  const presets: [string, string | null][] = [
    ['Today', today],
    ['Tomorrow', addDays(today, 1)],
    ['This weekend', weekendDay(today)],
    ['Next week', nextWeekDay(today)],
    ['No date', null],
  ];
  const previewDay = preview !== undefined ? preview ?? undefined : outcome?.value ? outcome.value.day : todo.day;
  const previewTime = preview !== undefined ? (preview ? todo.time : undefined) : outcome?.value ? outcome.value.time : todo.time;
  const consequence = reminderConsequence(todo, previewDay, previewTime, now, today);
  const reminderAt = todoReminderMoment(todo.reminder, todo.day, todo.time);

  const onKey = (event: KeyboardEvent) => {
    if (event.key === 'Escape' || (event.key === 'Enter' && (event.ctrlKey || event.metaKey))) {
      event.preventDefault();
      event.stopPropagation();
      if (event.key === 'Escape' && text) setText('');
      else if (event.key === 'Escape' && mode === 'reminder' && request.mode === 'when') setMode('when');
      else closeWhen();
    } else if (event.key === 'Enter' && event.target === field.current && outcome?.value) {
      event.preventDefault();
      apply(outcome.value);
    }
  };

  const days = monthGrid(shown);
  const label = `When: ${todo.text}`;
  const body = (
    <div
      ref={box}
      class={phone.value ? 'when-popover sheet-like' : 'when-popover'}
      role="dialog"
      aria-label={label}
      style={place && !phone.value ? { left: `${place.left}px`, top: `${place.top}px` } : undefined}
      onKeyDown={onKey}
    >
      <input
        ref={field}
        class="when-input"
        type="text"
        aria-label={mode === 'reminder' ? 'Remind at' : 'When'}
        placeholder={mode === 'reminder' ? 'Remind at: fri 9:00, jutri 18:00' : 'fri 17:00, jutri, +7d, 1. 11.'}
        value={text}
        onInput={(e) => setText((e.currentTarget as HTMLInputElement).value)}
      />
      {outcome && (
        <button type="button" class={outcome.value ? 'when-result' : 'when-result bad'} disabled={!outcome.value} onClick={() => outcome.value && apply(outcome.value)}>
          {outcome.label}
        </button>
      )}
      {!text && todo.time && mode === 'when' && (
        <button type="button" class="when-result" onClick={() => apply({ ...whenOf(todo), time: undefined, duration: undefined })}>
          Remove the time · {todo.time} · {durationText(todo.duration ?? 30)}
        </button>
      )}
      {mode === 'when' && (
        <>
          <div class="when-presets" role="group" aria-label="Days">
            {presets.map(([name, day]) => (
              <button
                key={name}
                type="button"
                class="when-preset"
                aria-pressed={(day ?? undefined) === todo.day}
                onMouseEnter={() => setPreview(day)}
                onMouseLeave={() => setPreview(undefined)}
                onFocus={() => setPreview(day)}
                onBlur={() => setPreview(undefined)}
                onClick={() => pickDay(day)}
              >
                <span>{name}</span>
                {day && <span class="when-preset-date">{weekdayDate(day, today)}</span>}
                {(day ?? undefined) === todo.day && <Icon name="check" size={12} />}
              </button>
            ))}
          </div>
          <div class="when-month">
            <div class="when-month-head">
              <button type="button" class="icon-button" aria-label="Previous month" onClick={() => setShown(addMonths(shown, -1))}>
                <Icon name="chevronLeft" />
              </button>
              <span>{monthLabel(shown)}</span>
              <button type="button" class="icon-button" aria-label="Next month" onClick={() => setShown(addMonths(shown, 1))}>
                <Icon name="chevronRight" />
              </button>
            </div>
            <div class="when-grid" role="grid">
              {WEEKDAY_INITIALS.map((d) => (
                <span key={d} class="when-weekday" aria-hidden="true">
                  {d}
                </span>
              ))}
              {days.map((day, i) => {
                const marks = [
                  day.slice(0, 7) !== shown.slice(0, 7) ? 'outside' : '',
                  day === today ? 'today' : '',
                  day === todo.day ? 'picked' : '',
                  i % 7 >= 5 ? 'weekend' : '',
                ].filter(Boolean).join(' ');
                return (
                  <button key={day} type="button" class={`when-day ${marks}`} aria-label={weekdayDate(day)} aria-pressed={day === todo.day} onClick={() => pickDay(day)}>
                    {Number(day.slice(8))}
                  </button>
                );
              })}
            </div>
          </div>
        </>
      )}
      {(mode === 'reminder' || todo.day) && (
        <div class="when-reminders" role="group" aria-label="Reminder">
          <h3>Reminder{reminderAt ? ` · ${weekdayDate(reminderAt.slice(0, 10), today)} ${reminderAt.slice(11, 16)}` : ''}</h3>
          {TODO_REMINDER_PRESETS.map((preset) => {
            const disabled = preset.needsDay && !todo.day;
            return (
              <button
                key={preset.key}
                type="button"
                class="chip"
                disabled={disabled}
                title={disabled ? 'Needs a day' : undefined}
                onClick={() => {
                  if (preset.key === 'custom') return setMode('reminder');
                  const reminder = todoPresetReminder(preset.key, todo.day, today);
                  if (reminder) apply({ ...whenOf(todo), reminder });
                }}
              >
                {preset.label}
              </button>
            );
          })}
          {todo.reminder && (
            <button type="button" class="chip" onClick={() => apply({ ...whenOf(todo), reminder: undefined })}>
              No reminder
            </button>
          )}
        </div>
      )}
      {consequence && <p class="when-consequence">{consequence}</p>}
    </div>
  );
  if (!phone.value) return body;
  return (
    <div class="when-sheet">
      <button type="button" class="sheet-backdrop" aria-label="Close" onClick={closeWhen} />
      {body}
    </div>
  );
}

/** Mounted once; shows the popover the store asks for, and closes it when its todo disappears. */
export function WhenPopoverHost() {
  const request = whenRequest.value;
  const todo = request ? todoView(appState.state.value.recs.get(request.todoId)) : null;
  useEffect(() => {
    if (request && !todo) closeWhen();
  }, [request, todo]);
  if (!request || !todo) return null;
  return <Popover key={request.seq} request={request} todo={todo} />;
}
