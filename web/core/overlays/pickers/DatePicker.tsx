import { useState } from 'preact/hooks';
import { addDays, addMonths, clock, longDay, monthLabel, weekStart } from '../../../data/clock';
import { nextWeekDay, parseDay, parseMonth, weekendDay } from '../../../data/parse';
import { Icon } from '../../ui/Icon';
import { closePicker, type DateRequest } from './store';

const WEEKDAYS = ['Mo', 'Tu', 'We', 'Th', 'Fr', 'Sa', 'Su'];

export function DatePicker({ request }: { request: DateRequest }) {
  const today = clock.today();
  const [text, setText] = useState('');
  const initial = request.value && /^\d{4}-\d{2}/.test(request.value) ? `${request.value.slice(0, 7)}-01` : `${today.slice(0, 7)}-01`;
  const [shown, setShown] = useState(initial);
  const pick = (value: string | undefined) => {
    closePicker();
    request.onpick(value);
  };
  const parsed = text.trim() === '' ? undefined : request.month ? parseMonth(text, today) : parseDay(text, today, request.near);
  const feedback =
    text.trim() === '' ? '' : parsed === undefined ? (request.month ? 'Not a month' : 'Not a date') : request.month ? monthLabel(`${parsed}-01`) : longDay(parsed);

  const presets: [string, string | undefined][] = request.month
    ? [
        ['This month', today.slice(0, 7)],
        ['Last month', addMonths(today, -1).slice(0, 7)],
      ]
    : request.near
      ? [
          ['Today', today],
          ['Yesterday', addDays(today, -1)],
        ]
      : [
          ['Today', today],
          ['Tomorrow', addDays(today, 1)],
          ['This weekend', weekendDay(today)],
          ['Next week', nextWeekDay(today)],
        ];
  if (request.allowClear !== false) presets.push([request.month ? 'No month' : 'No date', undefined]);

  const onKey = (event: KeyboardEvent) => {
    if (event.key === 'Enter' && parsed !== undefined) {
      event.preventDefault();
      pick(parsed);
    } else if (event.key === 'Escape') {
      event.preventDefault();
      event.stopPropagation();
      closePicker();
    }
  };

  const grid = request.month
    ? Array.from({ length: 12 }, (_, m) => `${shown.slice(0, 4)}-${String(m + 1).padStart(2, '0')}`)
    : Array.from({ length: 42 }, (_, i) => addDays(weekStart(shown), i));
  const step = (n: number) => setShown(request.month ? addMonths(shown, 12 * n) : addMonths(shown, n));
  const chosen = request.value;
  return (
    <div class="picker-body date-picker" onKeyDown={onKey}>
      <input
        class="picker-input"
        type="text"
        aria-label={request.label ?? (request.month ? 'Month' : 'Date')}
        placeholder={request.month ? 'aug, 8. 2026, 2026-08' : request.near ? '12. 10., 12. 10. 2026, yesterday' : 'fri, jutri, 1. 11., +7d'}
        value={text}
        onInput={(e) => setText((e.currentTarget as HTMLInputElement).value)}
      />
      <p class={parsed === undefined && text.trim() ? 'picker-feedback bad' : 'picker-feedback'} aria-live="polite">
        {feedback}
      </p>
      <div class="picker-presets">
        {presets.map(([label, value]) => (
          <button key={label} type="button" class="chip" onClick={() => pick(value)}>
            {label}
          </button>
        ))}
      </div>
      <div class="calendar-head">
        <button type="button" class="icon-button" aria-label={request.month ? 'Previous year' : 'Previous month'} onClick={() => step(-1)}>
          <Icon name="chevronLeft" />
        </button>
        <span>{request.month ? shown.slice(0, 4) : monthLabel(shown)}</span>
        <button type="button" class="icon-button" aria-label={request.month ? 'Next year' : 'Next month'} onClick={() => step(1)}>
          <Icon name="chevronRight" />
        </button>
      </div>
      <div class={request.month ? 'month-grid' : 'day-grid'} role="grid">
        {!request.month && WEEKDAYS.map((d) => <span key={d} class="weekday">{d}</span>)}
        {grid.map((value, i) => {
          const outside = !request.month && value.slice(0, 7) !== shown.slice(0, 7);
          const classes = [
            'day',
            outside && 'outside',
            !request.month && i % 7 >= 5 && 'weekend',
            (request.month ? today.slice(0, 7) : today) === value && 'today',
            chosen === value && 'chosen',
          ]
            .filter(Boolean)
            .join(' ');
          return (
            <button key={value} type="button" class={classes} aria-pressed={chosen === value} onClick={() => pick(value)}>
              {request.month ? monthLabel(`${value}-01`, `${value}-01`) : Number(value.slice(8))}
            </button>
          );
        })}
      </div>
    </div>
  );
}
