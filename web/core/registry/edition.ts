/** What this edition registers at start, in its fixed order. */
import { weekdayDate } from '../../data/clock';
import { deletability } from '../../data/model/deletability';
import { recordKind } from '../../data/model/kinds';
import { route as recordRoute, shortName, title as recordTitle } from '../../data/model/naming';
import { eventView, noteView, todoView } from '../../data/model/views';
import { folderPathTitles } from '../../data/model/workspace';
import { dayWord } from '../../data/ops/texts';
import { activityFor } from '../../data/state/activity';
import type { Rec, WorkspaceState } from '../../data/types';
import type { Feature, FeatureRegistry, Nav, TypeEntry } from './features';
import type { Loader, UiRegistry, ViewModule } from './ui';

const DOT = ' \u00b7 ';

/** Search works on flattened views (todo, event, note); routes and reasons need the stored record. */
function stored(record: { id: string }, state: WorkspaceState | undefined): Rec {
  return state?.recs.get(record.id) ?? (record as Rec);
}

function entry(type: string, nav: Nav, searchRank: number, extra: Partial<TypeEntry> = {}): TypeEntry {
  const kind = recordKind(type);
  return {
    ...kind,
    label: kind?.label ?? type.charAt(0).toUpperCase() + type.slice(1),
    type,
    nav,
    searchRank,
    route: (record, state) => {
      const ws = state as WorkspaceState | undefined;
      return recordRoute(stored(record, ws), ws);
    },
    deletable: (record, state) => {
      const ws = state as WorkspaceState | undefined;
      return ws ? (deletability(stored(record as { id: string }, ws), ws) ?? undefined) : undefined;
    },
    ...extra,
  };
}

function todoSubtitle(record: unknown, state: unknown, today: string): string {
  const ws = state as WorkspaceState | undefined;
  const view = (record as { type?: string }).type === 'todo' ? (record as ReturnType<typeof todoView>) : todoView(record as Rec);
  if (!view) return 'Todo';
  const context = view.context ? ws?.recs.get(view.context) : undefined;
  const when = view.done ? 'done' : view.day ? `${dayWord(view.day, today)}${view.time ? ` ${view.time}` : ''}` : '';
  return ['Todo', context ? recordTitle(context) : '', when].filter((part) => part !== '').join(DOT);
}

function eventSubtitle(record: unknown, _state: unknown, today: string): string {
  const view = (record as { type?: string }).type === 'event' ? (record as ReturnType<typeof eventView>) : eventView(record as Rec);
  if (!view) return 'Event';
  const time = !view.allDay && view.start.length > 10 ? ` ${view.start.slice(11, 16)}` : '';
  return `Event${DOT}${weekdayDate(view.start.slice(0, 10), today)}${time}`;
}

function noteSubtitle(record: unknown, state: unknown): string {
  const ws = state as WorkspaceState | undefined;
  const view = (record as { type?: string }).type === 'note' ? (record as ReturnType<typeof noteView>) : noteView(record as Rec);
  const path = view?.folder && ws ? folderPathTitles(ws, view.folder) : [];
  return path.length > 0 ? `Note${DOT}${path.join(' \u203a ')}` : 'Note';
}

function projectSubtitle(record: unknown, state: unknown): string {
  const ws = state as WorkspaceState | undefined;
  const client = (record as { client?: unknown }).client;
  const org = typeof client === 'string' ? ws?.recs.get(client) : undefined;
  const name = org?.type === 'org' ? shortName(org) : '';
  return name ? `Project${DOT}${name}` : 'Project';
}

/** The kernel's types; the record model defines this feature first. */
export const kernelFeature: Feature = {
  id: 'kernel',
  types: [
    entry('item', 'todos', 7),
    entry('folder', 'notes', 11),
    entry('proposal', 'inbox', -1),
    entry('mark', 'inbox', -1),
    entry('settings', 'settings', -1),
  ],
};

/** The features after the kernel, in their order; timelines come with their units. */
export function editionFeatures(timelines: { todos?: Feature['timeline']; calendar?: Feature['timeline'] } = {}): Feature[] {
  const withTimeline = (feature: Feature, timeline: Feature['timeline']): Feature => (timeline ? { ...feature, timeline } : feature);
  return [
    { id: 'inbox', types: [] },
    withTimeline(
      {
        id: 'todos',
        types: [
          entry('todo', 'todos', 7, {
            // A todo's title is its text.
            title: (record) => {
              const text = (record as { text?: unknown }).text;
              return typeof text === 'string' ? text : recordTitle(record as Rec);
            },
            subtitle: todoSubtitle,
          }),
        ],
      },
      timelines.todos,
    ),
    withTimeline({ id: 'calendar', types: [entry('event', 'calendar', 10, { subtitle: eventSubtitle })] }, timelines.calendar),
    { id: 'notes', types: [entry('note', 'notes', 6, { subtitle: noteSubtitle })] },
    { id: 'wiki', types: [entry('topic', 'wiki', 5)] },
    { id: 'people', types: [entry('person', 'people', 0), entry('org', 'people', 3)] },
    { id: 'projects', types: [entry('project', 'wiki', 1, { subtitle: projectSubtitle })] },
    { id: 'real-estate', types: [entry('place', 'places', 2)] },
  ];
}

/** A feature unit of the user interface: its data id and what it registers. */
export interface UiUnit {
  id: 'todos' | 'calendar' | 'notes';
  register(ui: UiRegistry): void;
}

interface ReminderState {
  reminders?: { handled?: unknown }[];
}

/** The Activity section shows only for a record with activity about it or its alias ids. */
const hasActivity = (record: { id: string; ids?: string[] }) => activityFor([record.id, ...(record.ids ?? [])], 1).length > 0;

const openReminder = (record: ReminderState) => (record.reminders ?? []).some((r) => !r.handled);

/**
 * Fills both registries in the fixed order. `sectionViews` are the loaders of the shared record-page
 * sections; `reminders` installs the lazily loaded "Add reminder…" action.
 */
export function registerEdition(
  features: FeatureRegistry,
  ui: UiRegistry,
  options: {
    units: UiUnit[];
    sectionView: (key: string) => Loader<ViewModule>;
    reminderAction: Loader<import('./ui').ActionFn>;
    timelines?: Parameters<typeof editionFeatures>[0];
  },
): void {
  for (const feature of editionFeatures(options.timelines)) features.define(feature);
  features.seal();

  ui.setUnit('b1');
  for (const type of ['note', 'project', 'place', 'person', 'org']) {
    ui.section(type, { key: 'activity', order: 90, label: 'Activity', load: options.sectionView('activity'), when: hasActivity });
    ui.section(type, { key: 'backlinks', order: 100, label: 'Backlinks', load: options.sectionView('backlinks') });
  }
  for (const type of ['project', 'place']) {
    ui.section(type, { key: 'todos', order: 6, label: 'Todos', load: options.sectionView('todos') });
  }

  const order = ['todos', 'calendar', 'notes'] as const;
  for (const id of order) {
    const unit = options.units.find((u) => u.id === id);
    ui.setUnit(id);
    unit?.register(ui);
  }

  ui.setUnit('notes');
  for (const type of ['person', 'org', 'place', 'project', 'invoice']) {
    ui.section(type, {
      key: 'reminders',
      order: 5,
      label: 'Reminders',
      load: options.sectionView('reminders'),
      when: (record: ReminderState) => openReminder(record),
    });
    ui.actionsLazy(type, options.reminderAction);
  }
}
