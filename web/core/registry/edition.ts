/** What this edition registers at start, in its fixed order. */
import type { Feature, FeatureRegistry, Nav, TypeEntry } from './features';
import type { Loader, UiRegistry, ViewModule } from './ui';

const rest = (id: string) => id.slice(id.indexOf(':') + 1);

function entry(type: string, label: string, nav: Nav, searchRank: number, route: TypeEntry['route']): TypeEntry {
  return { type, label, nav, searchRank, route };
}

/** The kernel's types; the record model defines this feature first. */
export const kernelFeature: Feature = {
  id: 'kernel',
  types: [
    entry('item', 'Item', 'todos', 7, () => '#/inbox'),
    entry('folder', 'Folder', 'notes', 11, (r) => `#/notes/f/${encodeURIComponent(rest(r.id))}`),
    entry('proposal', 'Proposal', 'inbox', -1, () => '#/inbox'),
    entry('mark', 'Mark', 'inbox', -1, () => '#/inbox'),
    entry('settings', 'Settings', 'settings', -1, () => '#/settings'),
  ],
};

/** The features after the kernel, in their order; timelines come with their units. */
export function editionFeatures(timelines: { todos?: Feature['timeline']; calendar?: Feature['timeline'] } = {}): Feature[] {
  const slugRoute = (base: string) => (r: { slug: string }) => `#/${base}/${encodeURIComponent(r.slug)}`;
  const withTimeline = (feature: Feature, timeline: Feature['timeline']): Feature => (timeline ? { ...feature, timeline } : feature);
  return [
    { id: 'inbox', types: [] },
    withTimeline({ id: 'todos', types: [entry('todo', 'Todo', 'todos', 7, (r) => `#/todos/${encodeURIComponent(rest(r.id))}`)] }, timelines.todos),
    withTimeline({ id: 'calendar', types: [entry('event', 'Event', 'calendar', 10, () => '#/calendar')] }, timelines.calendar),
    { id: 'notes', types: [entry('note', 'Contact', 'notes', 6, slugRoute('notes'))] },
    { id: 'wiki', types: [entry('topic', 'Topic', 'wiki', 5, slugRoute('wiki'))] },
    {
      id: 'people',
      types: [entry('person', 'Person', 'people', 0, slugRoute('rovivi')), entry('org', 'Organisation', 'people', 3, slugRoute('rovivi'))],
    },
    { id: 'projects', types: [entry('project', 'Project', 'wiki', 1, slugRoute('projects'))] },
    { id: 'real-estate', types: [entry('place', 'Place', 'places', 2, slugRoute('places'))] },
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
    ui.section(type, { key: 'activity', order: 90, label: 'Activity', load: options.sectionView('activity') });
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
