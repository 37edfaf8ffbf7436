// @vitest-environment happy-dom
import { options, render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { buildState } from '../../data/state/workspace';
import { setState } from '../../data/state/app';
import { smallDocument, contact } from '../../data/state/fixtures';
import { router } from '../router';
import { addContactPane, closeTabs, paletteOpener, ready, tabs, whenReady } from './store';
import { emptyModel } from './tabs';
import { Workspace } from './Workspace';

let host: HTMLElement;
const settle = () => act(() => new Promise((done) => setTimeout(done, 60)));

function load(extra = 0, title = 'Ana Novak') {
  const document = smallDocument();
  const recs = [
    ...document.recs.map((rec) => (rec.id === 'note:1' ? contact('note:1', { title }) : rec)),
    ...Array.from({ length: extra }, (_, i) => contact(`note:x${i}`, { title: `Extra ${i}` })),
  ];
  setState(buildState(recs, document.bodies, 1 + extra));
}

beforeEach(async () => {
  history.replaceState(null, '', '#/notes/1?view=pane');
  router.hash.value = location.hash;
  tabs.value = emptyModel();
  load();
  host = document.createElement('div');
  document.body.append(host);
  render(<Workspace />, host);
  await settle();
});

afterEach(() => {
  render(null, host);
  host.remove();
});

const tabTitles = () => [...host.querySelectorAll('[role=tab]')].map((t) => t.textContent);

describe('the workspace', () => {
  it('the routed note becomes pane 1 and joins the open tabs', () => {
    expect(tabs.value.pane1Note).toBe('note:1');
    expect(tabTitles()).toEqual(['Ana Novak']);
  });

  it('a contact shown beside the library gets no tab of its own; shown alone it gets one', async () => {
    await act(() => router.go('#/notes?library=all'));
    await act(() => void (tabs.value = emptyModel()));
    await act(() => router.go('#/notes/1'));
    await settle();
    expect(tabs.value.pane1Note).toBe('note:1');
    expect(tabTitles()).toEqual([]);
    await act(() => router.go('#/notes/1?view=pane'));
    await settle();
    expect(tabTitles()).toEqual(['Ana Novak']);
  });

  it('a tab follows its contact\'s rename at once', async () => {
    await act(() => load(0, 'Ana Kovač'));
    await settle();
    expect(tabTitles()).toEqual(['Ana Kovač']);
    expect(host.querySelector('[role=tab]')?.getAttribute('title')).toBe('Ana Kovač');
  });

  it('an empty tab in pane 1 stays when the workspace state changes', async () => {
    await act(() => (host.querySelector('[aria-label="New tab"]') as HTMLButtonElement).click());
    await vi.waitFor(() => expect(host.querySelector('h1')?.textContent).toBe('New tab'));
    await act(() => load(1));
    await settle();
    expect(host.querySelector('h1')?.textContent).toBe('New tab');
    expect(tabTitles()).toEqual(['Ana Novak', 'New tab']);
  });

  it('a new address closes the settings page and clears the empty-tab override', async () => {
    await act(() => (host.querySelector('[aria-label="New tab"]') as HTMLButtonElement).click());
    await settle();
    await act(() => router.go('#/notes/1'));
    await settle();
    expect(tabs.value.override1).toBeUndefined();
    expect(tabs.value.pane1Note).toBe('note:1');
  });
});

describe('a crowded strip', () => {
  it('"Close all unpinned tabs" of 222 tabs draws the strip once and no closed tab again', async () => {
    await act(() => load(222));
    await act(() => void (tabs.value = { ...tabs.value, open: ['note:1', ...Array.from({ length: 222 }, (_, i) => `note:x${i}`)] }));
    await settle();
    const drawn = new Map<unknown, number>();
    const previous = options.diffed;
    options.diffed = (vnode) => {
      drawn.set(vnode.type, (drawn.get(vnode.type) ?? 0) + 1);
      previous?.(vnode);
    };
    try {
      await act(() => closeTabs(0, 'unpinned'));
      await settle();
    } finally {
      options.diffed = previous;
    }
    const byName = (name: string) => [...drawn].filter(([type]) => typeof type === 'function' && type.name === name).reduce((n, [, count]) => n + count, 0);
    expect(byName('TabStrip')).toBe(1);
    // Only the new empty tab that takes their place is drawn.
    expect(byName('Tab')).toBe(1);
    expect(tabTitles()).toEqual(['New tab']);
  });
});

describe('side panes and readiness', () => {
  it('"Add contact pane" with no contact in pane 1 and none given opens the search instead', async () => {
    const search = vi.fn();
    paletteOpener.value = search;
    try {
      await act(() => router.go('#/notes?library=all'));
      await settle();
      await act(() => addContactPane());
      expect(search).toHaveBeenCalledOnce();
      expect(tabs.value.side).toEqual([]);
    } finally {
      paletteOpener.value = undefined;
    }
  });

  it('whenReady answers while the workspace runs and gives up after 250 polls once it has ended', async () => {
    expect(ready.value).toBe(true);
    await expect(whenReady()).resolves.toBeUndefined();
    render(null, host);
    vi.useFakeTimers();
    try {
      const waiting = whenReady();
      const outcome = expect(waiting).rejects.toThrow('The note window could not finish opening');
      await vi.advanceTimersByTimeAsync(250 * 20 + 20);
      await outcome;
    } finally {
      vi.useRealTimers();
    }
  });
});
