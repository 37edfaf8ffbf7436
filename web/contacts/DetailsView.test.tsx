// @vitest-environment happy-dom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, describe, expect, it } from 'vitest';
import { router } from '../core/router';
import { tabs } from '../core/workspace/store';
import { appState, setState } from '../data/state/app';
import { clock } from '../data/clock';
import { buildState } from '../data/state/workspace';
import type { Rec } from '../data/types';
import ContactDetailsView from './DetailsView';

const ana = {
  id: 'note:ana', type: 'item', slug: 'ana', title: 'Ana', aliases: [], archived: null,
  created: '2026-01-01T00:00:00', createdBy: 'manual', updated: '2026-03-02T09:15:40', updatedBy: 'manual',
  body: { folder: 'folder:notes-inbox' },
} as unknown as Rec;
const inbox = {
  id: 'folder:notes-inbox', type: 'folder', slug: 'notes-inbox', title: 'Inbox', aliases: [], archived: null, tree: 'notes', parent: null, dir: 'inbox',
  created: '2026-01-01T00:00:00', createdBy: 'manual', updated: '2026-01-01T00:00:00', updatedBy: 'manual',
} as unknown as Rec;

const host = document.createElement('div');
document.body.append(host);
afterEach(() => render(null, host));

describe('the contact in the details sidebar', () => {
  it.each<[string, string, number, boolean]>([
    ['beside the overview', '#/notes/ana', 0, true],
    ['while pane 1 shows it full width', '#/notes/ana?view=pane', 0, false],
    ['while a secondary pane shows it', '#/notes/ana', 1, false],
  ])('%s: an editable panel only where no other shows', async (_name, hash, active, editable) => {
    setState(buildState([ana, inbox], [['note:ana', '']], 1));
    router.go(hash);
    tabs.value = { ...tabs.peek(), active };
    await act(() => render(<ContactDetailsView note="note:ana" />, host));
    expect(host.querySelectorAll('aside[aria-label="Contact"] input[aria-label="Name"]').length).toBe(editable ? 1 : 0);
    // Where the panel is elsewhere, the sidebar still tells about the contact.
    const information = [...host.querySelectorAll('section[aria-label="Contact information"] .contact-information-row')].map((row) => [
      row.querySelector('dt')?.textContent,
      row.querySelector('dd')?.textContent,
    ]);
    expect(information).toEqual(editable ? [] : [['Folder', 'Inbox'], ['Created', '2026-01-01 00:00'], ['Updated', '2026-03-02 09:15']]);
  });

  it('tells the activity about the contact under its information', async () => {
    clock.fix('2026-03-02T12:00:00');
    setState(buildState([ana, inbox], [['note:ana', '']], 1));
    appState.activity.value = [{ verb: 'edited', subject: 'note:ana', text: 'Edited Ana', tx: 't1', at: '2026-03-02T09:15:40', actor: 'tovik@mac' }];
    router.go('#/notes/ana?view=pane');
    tabs.value = { ...tabs.peek(), active: 0 };
    await act(() => render(<ContactDetailsView note="note:ana" />, host));
    const line = host.querySelector('section[aria-label="Contact information"] .activity-line');
    expect(line?.textContent).toBe('Activity · 1 · last by you today 09:15');
    appState.activity.value = [];
    clock.live();
  });
});
