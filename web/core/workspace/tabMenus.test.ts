// @vitest-environment happy-dom
import { afterEach, describe, expect, it } from 'vitest';
import { noteMenuExtras, noteMenuItems, paneMenuExtras, paneMenuItems } from './tabMenus';

afterEach(() => {
  paneMenuExtras.splice(0);
  noteMenuExtras.splice(0);
});

describe('the pane actions menu', () => {
  it('lists "New contact" once while the overview publishes its own, and keeps the other page actions', () => {
    paneMenuExtras.push(() => [
      { id: 'new-contact', label: 'New contact', icon: 'plus', run: () => undefined },
      { id: 'backup', label: 'Back up', run: () => undefined },
    ]);
    const labels = paneMenuItems(0).flatMap((item) => (item.label ? [item.label] : []));
    expect(labels.filter((label) => label === 'New contact')).toHaveLength(1);
    expect(labels).toContain('Back up');
  });
});

describe('the note menu', () => {
  it('groups the entries features add, whatever order they register in', () => {
    const entry = (id: string) => ({ id, label: id, run: () => undefined });
    noteMenuExtras.push(() => [entry('add-files'), entry('later')]);
    noteMenuExtras.push(() => [entry('bookmark'), entry('outline'), entry('history')]);
    const shown = noteMenuItems('note:ana').map((item) => (item.separator ? '|' : item.id));
    expect(shown.slice(0, 2)).toEqual(['bookmark', 'pin']);
    expect(shown.slice(shown.indexOf('reveal'))).toEqual(['reveal', '|', 'add-files', '|', 'outline', 'history', 'later']);
  });
});
