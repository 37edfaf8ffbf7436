import { describe, expect, it } from 'vitest';
import { appState } from '../../data/state/app';
import { FeatureRegistry } from './features';
import { UiRegistry, type ActionFn } from './ui';
import { kernelFeature, registerEdition } from './edition';
import { eventView, noteView, todoView } from '../../data/model/views';
import { event, folder, note, org, person, project, stateOf, todo } from '../../data/model/fixtures';

const view = async () => ({ default: () => null });

function edition(notesRegister: (ui: UiRegistry) => void = () => undefined) {
  const features = new FeatureRegistry();
  const ui = new UiRegistry();
  features.define(kernelFeature);
  let loads = 0;
  const reminderAction = async (): Promise<ActionFn> => {
    loads += 1;
    return () => [{ id: 'reminder.add', label: 'Add reminder…', kind: 'menu', icon: 'bell', run: () => undefined }];
  };
  registerEdition(features, ui, {
    units: [
      { id: 'notes', register: notesRegister },
      { id: 'todos', register: (u) => u.page('todos', view) },
    ],
    sectionView: () => view,
    reminderAction,
  });
  return { features, ui, loads: () => loads };
}

describe('feature registry', () => {
  it.each([
    [
      'a late definition',
      (r: FeatureRegistry) => {
        r.seal();
        r.define({ id: 'late', types: [] });
      },
      'registry: sealed, "late" comes too late',
    ],
    [
      'a feature twice',
      (r: FeatureRegistry) => {
        r.define({ id: 'a', types: [] });
        r.define({ id: 'a', types: [] });
      },
      'registry: feature "a" defined twice',
    ],
    [
      'a type twice',
      (r: FeatureRegistry) => {
        r.define(kernelFeature);
        r.define({ id: 'mine', types: [{ ...kernelFeature.types[0]!, type: 'folder' }] });
      },
      'registry: type "folder" registered twice (mine)',
    ],
    ['timelines before sealing', (r: FeatureRegistry) => r.timelines(), 'registry: lookup before sealRegistry()'],
  ])('%s fails', (_name, act, message) => {
    expect(() => act(new FeatureRegistry())).toThrow(message);
  });

  it('defines the edition in order and answers type lookups', () => {
    const { features } = edition();
    expect(features.ids()).toEqual(['kernel', 'inbox', 'todos', 'calendar', 'notes', 'wiki', 'people', 'projects', 'real-estate']);
    expect(features.typeEntry('org')?.route(org('org:ann', 'Ann d.o.o.'))).toBe('#/rovivi/ann');
    expect(features.typeEntry('constructor')).toBeUndefined();
  });
});

describe('type entries', () => {
  const TODAY = '2026-03-12';
  const acme = org('org:acme', 'Acme Holdings', { short: 'Acme' });
  const work = folder('folder:work', { title: 'Work' });
  const clients = folder('folder:clients', { title: 'Clients', parent: 'folder:work' });
  const launch = project('project:launch', 'Launch', { client: 'org:acme' });
  const records = [
    acme,
    work,
    clients,
    launch,
    note('item:n1', 'Ann', { body: { folder: 'folder:clients' } }),
    todo('item:t1', 'Call Ann', { task: { status: 'todo', done: null, day: '2026-03-13' }, links: { project: 'project:launch' } }),
    todo('item:t2', 'Send card', { task: { status: 'todo', done: '2026-03-11T10:00:00' } }),
    todo('item:t3', 'Plan trip', { time: { start: '2026-03-20T14:30:00', end: '2026-03-20T15:00:00', allDay: false, source: 'zumo' } }),
    event('item:e1', 'Lunch'),
    event('item:e2', 'Fair', { time: { start: '2026-03-16', end: '2026-03-17', allDay: true, source: 'zumo' } }),
  ];
  const state = stateOf([...records, person('person:me', 'Me', { isYou: true })]);
  const { features } = edition();
  const view = (id: string, as: 'todo' | 'event' | 'note') => {
    const rec = state.recs.get(id)!;
    return as === 'todo' ? todoView(rec)! : as === 'event' ? eventView(rec)! : noteView(rec)!;
  };

  it.each([
    ['a todo with a context and a day tomorrow', 'todo', view('item:t1', 'todo'), 'Todo · Launch · tomorrow'],
    ['a done todo', 'todo', view('item:t2', 'todo'), 'Todo · done'],
    ['a timed todo on a later day', 'todo', view('item:t3', 'todo'), 'Todo · Fri 20. 3. 14:30'],
    ['a timed event', 'event', view('item:e1', 'event'), 'Event · Tue 10. 3. 09:00'],
    ['an all-day event', 'event', view('item:e2', 'event'), 'Event · Mon 16. 3.'],
    ['a note in a nested folder', 'note', view('item:n1', 'note'), 'Note · Work › Clients'],
    ['a project with a client', 'project', launch, 'Project · Acme'],
    ['a project without a client', 'project', project('project:solo', 'Solo'), 'Project'],
  ])('subtitle of %s', (_name, type, record, subtitle) => {
    expect(features.typeEntry(type)?.subtitle?.(record, state, TODAY)).toBe(subtitle);
  });

  it('takes labels from the kinds table, titles todos by their text and routes views through their records', () => {
    expect(['note', 'org', 'topic', 'folder'].map((type) => features.typeEntry(type)?.label)).toEqual(['Contact', 'Organization', 'Wiki page', 'Folder']);
    expect(features.typeEntry('todo')?.title?.(view('item:t1', 'todo'))).toBe('Call Ann');
    expect(features.typeEntry('todo')?.route(view('item:t1', 'todo'), state)).toBe('#/todos/t1');
    expect(features.typeEntry('event')?.route(view('item:e1', 'event'), state)).toBe('#/calendar/day/2026-03-10?sheet=event/e1');
    expect(features.typeEntry('folder')?.route(folder('folder:w', { tree: 'wiki' }))).toBe('#/wiki/f/w');
    expect(features.typeEntry('person')?.deletable?.(state.recs.get('person:me'), state)).toBe("This is you. It can't be deleted.");
    expect(features.typeEntry('org')?.deletable?.(acme, state)).toBeUndefined();
  });
});

describe('UI registry', () => {
  it('a page registered twice by a named unit stops the start', () => {
    const ui = new UiRegistry();
    ui.setUnit('todos');
    ui.page('todos', view);
    expect(() => ui.page('todos', view)).toThrow('registry: page "todos" registered twice (unit todos)');
  });

  it('an entry of the base unit can be replaced once, then it is firm', () => {
    const ui = new UiRegistry();
    const first = async () => ({ default: () => null });
    const second = async () => ({ default: () => null });
    ui.sheet('todo', first);
    ui.setUnit('todos');
    ui.sheet('todo', second);
    expect(ui.sheets.get('todo')).toBe(second);
    expect(() => ui.sheet('todo', first)).toThrow('registry: sheet "todo" registered twice (unit todos)');
  });

  it('a replaced section keeps its place, and a third registration fails', () => {
    const { ui } = edition();
    ui.setUnit('notes');
    ui.section('person', { key: 'activity', order: 90, label: 'Recent activity', load: view });
    const labels = ui.sectionsFor({ type: 'person' }, {}).map((s) => s.label);
    expect(labels).toEqual(['Recent activity', 'Backlinks']);
    expect(() => ui.section('person', { key: 'activity', order: 90, label: 'x', load: view })).toThrow(
      'registry: section "person/activity" registered twice (unit notes)',
    );
  });

  it.each([
    ['project', [], true, ['Contacts', 'Todos', 'Activity', 'Backlinks']],
    ['project', [{ handled: '2026-01-01' }, {}], true, ['Contacts', 'Reminders', 'Todos', 'Activity', 'Backlinks']],
    ['person', [], true, ['Activity', 'Backlinks']],
    ['person without activity', [], false, ['Backlinks']],
    ['note', [], true, ['Body', 'Activity', 'Backlinks']],
  ])('a %s with reminders %j shows its sections in order', (name, reminders, active, labels) => {
    const type = name.split(' ')[0]!;
    const { ui } = edition((u) => {
      u.page('notes', view);
      u.section('note', { key: 'body', order: 10, label: 'Body', load: view });
      for (const t of ['project', 'place']) u.section(t, { key: 'notes', order: 4, label: 'Contacts', load: view });
    });
    // Activity about an alias id counts as the record's own.
    appState.activity.value = active
      ? [{ verb: 'edited', subject: `${type}:old`, text: 'Edited', tx: 't1', at: '2026-01-01T10:00:00', actor: 'tovik@mac' }]
      : [];
    expect(ui.sectionsFor({ id: `${type}:a`, ids: [`${type}:old`], type, reminders }, {}).map((s) => s.label)).toEqual(labels);
    appState.activity.value = [];
  });

  it('the reminder action appears after its loader ran, which runs once', async () => {
    const { ui, loads } = edition();
    const person = { type: 'person' };
    expect(ui.actionsFor(person, {})).toEqual([]);
    await Promise.all([ui.loadActions('person'), ui.loadActions('person')]);
    expect(ui.actionsFor(person, {}).map((a) => a.label)).toEqual(['Add reminder…']);
    expect(loads()).toBe(1);
  });

  it('an action function that throws contributes nothing', () => {
    const ui = new UiRegistry();
    ui.actions('person', () => {
      throw new Error('broken');
    });
    ui.actions('person', () => [{ id: 'a', label: 'A', kind: 'menu', run: () => undefined }]);
    expect(ui.actionsFor({ type: 'person' }, {}).map((a) => a.id)).toEqual(['a']);
  });
});
