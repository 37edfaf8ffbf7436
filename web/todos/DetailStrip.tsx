/** The detail strip of an expanded row and the todo sheet: when, reminder, deadline, repeat, links, delete, open. */
import { openMenu, type MenuItem } from '../core/overlays/menu';
import { openPicker } from '../core/overlays/pickers/store';
import { openSheet } from '../core/overlays/sheets';
import { addDays, dayAndTime, shortDate, weekdayDate } from '../data/clock';
import { shortName } from '../data/model/naming';
import { todoReminderMoment } from '../data/ops/reminderRules';
import { nextWeekDay, weekendDay } from '../data/parse';
import { hasOutsideTime } from '../data/records/item';
import { appState } from '../data/state/app';
import type { ItemRec, TodoView } from '../data/types';
import { applyWhenValue } from './apply';
import { REPEAT_LABELS } from './quickChips';
import { TODO_REMINDER_PRESETS, todoPresetReminder } from './reminders/presets';
import { deleteTodo, setTodoProp } from './todoActions';
import { openWhen } from './when/whenStore';
import { whenOf } from './whenValue';

const anchorOf = (event: MouseEvent) => event.currentTarget as HTMLElement;

export function DetailStrip({ todo, inSheet = false }: { todo: TodoView; inSheet?: boolean }) {
  const state = appState.state.value;
  const today = appState.today.value;
  const item = state.recs.get(todo.id) as ItemRec | undefined;
  const outside = item ? hasOutsideTime(item) : false;
  const planDay = (day: string) => void applyWhenValue(todo, { ...whenOf(todo), day });
  const presets: [string, string][] = [
    ['Today', today],
    ['Tomorrow', addDays(today, 1)],
    ['This weekend', weekendDay(today)],
    ['Next week', nextWeekDay(today)],
  ];
  const reminderAt = todoReminderMoment(todo.reminder, todo.day, todo.time);

  const reminderMenu = (event: MouseEvent) => {
    const anchor = anchorOf(event);
    const items: MenuItem[] = TODO_REMINDER_PRESETS.map((preset) => {
      const disabled = preset.needsDay && !todo.day;
      return {
        id: preset.key,
        label: preset.label,
        disabled,
        ...(disabled ? { hint: 'Needs a day' } : {}),
        run: () => {
          if (preset.key === 'custom') return openWhen(todo.id, anchor, 'reminder');
          const reminder = todoPresetReminder(preset.key, todo.day, today);
          if (reminder) void applyWhenValue(todo, { ...whenOf(todo), reminder });
        },
      };
    });
    if (todo.reminder) {
      const { reminder: _drop, ...rest } = whenOf(todo);
      items.push({ separator: true }, { id: 'clear', label: 'No reminder', run: () => void applyWhenValue(todo, rest) });
    }
    openMenu(anchor, items, { label: 'Reminder' });
  };

  const repeatMenu = (event: MouseEvent) => {
    const items: MenuItem[] = Object.entries(REPEAT_LABELS).map(([value, label]) => ({
      id: value, label, checked: todo.repeat === value, run: () => void setTodoProp(todo, 'repeat', value),
    }));
    if (todo.repeat) items.push({ separator: true }, { id: 'never', label: 'Never', run: () => void setTodoProp(todo, 'repeat', null) });
    openMenu(anchorOf(event), items, { label: 'Repeat' });
  };

  const context = todo.context ? state.recs.get(todo.context) : undefined;
  const about = todo.about ? state.recs.get(todo.about) : undefined;
  const people = todo.rovivi.map((id) => shortName(state.recs.get(id))).filter(Boolean);

  return (
    <div class="detail-strip" role="group" aria-label="Details">
      {outside && item?.time ? (
        <span class="detail-readonly" title="Change it in Google Calendar">
          {dayAndTime(item.time.start.slice(0, 10), item.time.start.slice(11, 16), today)}–{item.time.end.slice(11, 16)} · {item.time.calendar}
        </span>
      ) : (
        <>
          {presets.map(([label, day]) => (
            <button key={label} type="button" class="chip" aria-pressed={todo.day === day} onClick={() => planDay(day)}>
              {label}
            </button>
          ))}
          <button type="button" class="chip" aria-haspopup="dialog" onClick={(e) => openWhen(todo.id, anchorOf(e), 'when')}>
            {todo.day ? dayAndTime(todo.day, todo.time, today) : 'When…'}
          </button>
        </>
      )}
      <button type="button" class="chip" aria-haspopup="menu" onClick={reminderMenu}>
        {reminderAt ? `${weekdayDate(reminderAt.slice(0, 10), today)} ${reminderAt.slice(11, 16)}` : 'Reminder'}
      </button>
      <button
        type="button"
        class="chip"
        onClick={(e) =>
          openPicker({ kind: 'date', label: 'Deadline', anchor: anchorOf(e), value: todo.deadline, onpick: (day) => void setTodoProp(todo, 'deadline', day ?? null) })
        }
      >
        {todo.deadline ? `Due ${shortDate(todo.deadline, today)}` : 'Deadline'}
      </button>
      {!outside && (
        <button type="button" class="chip" aria-haspopup="menu" onClick={repeatMenu}>
          {todo.repeat ? REPEAT_LABELS[todo.repeat] : 'Repeat'}
        </button>
      )}
      <button
        type="button"
        class="chip"
        onClick={(e) =>
          openPicker({ kind: 'relation', label: 'Context', to: ['project', 'place'], anchor: anchorOf(e), allowClear: true, onpick: (id) => void setTodoProp(todo, 'context', id ?? null) })
        }
      >
        {context ? shortName(context) : 'Context'}
      </button>
      <button
        type="button"
        class="chip"
        onClick={(e) =>
          openPicker({
            kind: 'relation', label: 'Rovivi', to: ['person'], many: true, selected: todo.rovivi, anchor: anchorOf(e),
            onpick: (id) => id && void setTodoProp(todo, 'people', todo.rovivi.includes(id) ? todo.rovivi.filter((p) => p !== id) : [...todo.rovivi, id]),
          })
        }
      >
        {people.length > 0 ? people.join(', ') : 'Rovivi'}
      </button>
      <button
        type="button"
        class="chip"
        onClick={(e) =>
          openPicker({
            kind: 'relation', label: 'About', to: ['note', 'topic', 'person', 'org', 'place', 'project'], anchor: anchorOf(e), allowClear: true,
            onpick: (id) => void setTodoProp(todo, 'about', id ?? null),
          })
        }
      >
        {about ? shortName(about) || String(about.title ?? '') : 'About'}
      </button>
      {!outside && (
        <button type="button" class="chip danger" onClick={() => void deleteTodo(todo)}>
          Delete
        </button>
      )}
      {!inSheet && (
        <button type="button" class="chip" onClick={() => openSheet('todo', { id: todo.id })}>
          Open
        </button>
      )}
    </div>
  );
}
