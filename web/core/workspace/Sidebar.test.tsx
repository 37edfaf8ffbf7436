// @vitest-environment happy-dom
import { options, render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { applyChanges, buildState } from '../../data/state/workspace';
import { appState, setState } from '../../data/state/app';
import { contact } from '../../data/state/fixtures';
import { prefs } from './data';
import { Sidebar } from './Sidebar';
import { focusTargets, sidebarPanel, type Panel } from './store';

const MANY = 2_000;
const idOf = (i: number) => `note:c${String(i).padStart(4, '0')}`;
const titleOf = (i: number) => `Contact ${String(i).padStart(4, '0')}`;

let host: HTMLElement;

function load(count: number): void {
  setState(buildState(Array.from({ length: count }, (_, i) => contact(idOf(i), { title: titleOf(i), slug: `c${i}` })), [], 1));
}

async function show(panel: Panel = 'files'): Promise<void> {
  sidebarPanel.value = panel;
  await act(() => render(<Sidebar />, host));
}

const rows = () => [...host.querySelectorAll<HTMLAnchorElement>('.sidebar-row')];
const titles = () => rows().map((row) => row.textContent);
const scroller = () => host.querySelector<HTMLElement>('.sidebar-body')!;

/** Counts, by component name, how often each was drawn while `run` ran. */
async function drawsDuring(run: () => void): Promise<Map<string, number>> {
  const drawn = new Map<string, number>();
  const previous = options.diffed;
  options.diffed = (vnode) => {
    if (typeof vnode.type === 'function') drawn.set(vnode.type.name, (drawn.get(vnode.type.name) ?? 0) + 1);
    previous?.(vnode);
  };
  try {
    await act(run);
  } finally {
    options.diffed = previous;
  }
  return drawn;
}

beforeEach(() => {
  host = document.createElement('div');
  document.body.append(host);
  prefs.value = {};
});

afterEach(() => {
  render(null, host);
  host.remove();
});

describe('the sidebar list at 2,000 contacts', () => {
  beforeEach(async () => {
    load(MANY);
    await show();
  });

  it('puts only a window of rows in the page, and tells their place in the whole list', () => {
    expect(rows().length).toBeGreaterThan(10);
    expect(rows().length).toBeLessThan(60);
    expect(titles()[0]).toBe(titleOf(0));
    const first = host.querySelector('.sidebar-list li')!;
    expect([first.getAttribute('aria-posinset'), first.getAttribute('aria-setsize')]).toEqual(['1', String(MANY)]);
  });

  it('moves the window with the scroll', async () => {
    await act(() => {
      scroller().scrollTop = 1_000 * 30;
      scroller().dispatchEvent(new Event('scroll'));
    });
    expect(titles()).toContain(titleOf(1_000));
    expect(titles()).not.toContain(titleOf(0));
  });

  it('draws again only the row of the one contact that changed', async () => {
    const before = appState.state.peek();
    const changed = contact(idOf(3), { title: `${titleOf(3)} (renamed)`, slug: 'c3' });
    const drawn = await drawsDuring(() =>
      setState(applyChanges(before, [{ kind: 'rec', id: changed.id, before: before.recs.get(changed.id) ?? null, after: changed }])),
    );
    expect(drawn.get('SidebarRow')).toBe(1);
    expect(titles()[3]).toBe(`${titleOf(3)} (renamed)`);
  });

  it('a row outside the window is scrolled in and focused when asked for (reveal, End)', async () => {
    focusTargets.request(`row:${idOf(MANY - 1)}`);
    await vi.waitFor(() => expect(document.activeElement?.textContent).toBe(titleOf(MANY - 1)));
    expect(scroller().scrollTop).toBeGreaterThan(0);
    await act(() => void (document.activeElement as HTMLElement).dispatchEvent(new KeyboardEvent('keydown', { key: 'Home', bubbles: true })));
    await vi.waitFor(() => expect(document.activeElement?.textContent).toBe(titleOf(0)));
    expect(scroller().scrollTop).toBe(0);
  });

  it.each([
    ['ArrowDown', titleOf(1)],
    ['ArrowUp', titleOf(0)],
    ['End', titleOf(MANY - 1)],
  ])('%s from the first row focuses %s', async (key, expected) => {
    rows()[0]!.focus();
    await act(() => void rows()[0]!.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true })));
    await vi.waitFor(() => expect(document.activeElement?.textContent).toBe(expected));
  });
});

describe('an empty sidebar list', () => {
  it.each<[Panel, number, string, string]>([
    ['files', 0, '', 'No contacts yet.'],
    ['files', 3, 'nobody', 'No contact matches.'],
    ['recent', 3, '', 'Contacts you open show up here.'],
    ['bookmarks', 3, '', 'No bookmarks yet.'],
  ])('the %s panel with %i contacts and filter "%s" says "%s"', async (panel, count, filter, text) => {
    load(count);
    await show(panel);
    const search = host.querySelector<HTMLInputElement>('input[type=search]')!;
    await act(() => {
      search.value = filter;
      search.dispatchEvent(new Event('input', { bubbles: true }));
    });
    expect(host.querySelector('.sidebar-empty')?.textContent).toBe(text);
    expect(rows()).toEqual([]);
  });
});
