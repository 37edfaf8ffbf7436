import { describe, expect, it } from 'vitest';
import { FeatureRegistry } from './features';
import { UiRegistry, type ActionFn } from './ui';
import { kernelFeature, registerEdition } from './edition';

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
    expect(features.typeEntry('org')?.route({ slug: 'ann', id: 'org:1' })).toBe('#/rovivi/ann');
    expect(features.typeEntry('constructor')).toBeUndefined();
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
    ['project', [], ['Contacts', 'Todos', 'Activity', 'Backlinks']],
    ['project', [{ handled: '2026-01-01' }, {}], ['Contacts', 'Reminders', 'Todos', 'Activity', 'Backlinks']],
    ['person', [], ['Activity', 'Backlinks']],
    ['note', [], ['Body', 'Activity', 'Backlinks']],
  ])('a %s with reminders %j shows its sections in order', (type, reminders, labels) => {
    const { ui } = edition((u) => {
      u.page('notes', view);
      u.section('note', { key: 'body', order: 10, label: 'Body', load: view });
      for (const t of ['project', 'place']) u.section(t, { key: 'notes', order: 4, label: 'Contacts', load: view });
    });
    expect(ui.sectionsFor({ type, reminders }, {}).map((s) => s.label)).toEqual(labels);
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
