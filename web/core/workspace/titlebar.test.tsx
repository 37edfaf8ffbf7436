// @vitest-environment happy-dom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { buildState } from '../../data/state/workspace';
import { setState } from '../../data/state/app';
import { smallDocument } from '../../data/state/fixtures';
import { router } from '../router';
import { resetToasts, toasts } from '../overlays/toasts';
import { flush } from './data';
import { settingsOpen, showSettings, tabs } from './store';
import { emptyModel } from './tabs';
import { Workspace } from './Workspace';

vi.mock('./data', async (original) => ({ ...(await original<typeof import('./data')>()), flush: vi.fn(async () => undefined) }));

interface Navigation {
  canBack: boolean;
  canForward: boolean;
  back: () => void;
  forward: () => void;
}

let host: HTMLElement;
const handed: Navigation[] = [];
const settle = () => act(() => new Promise((done) => setTimeout(done, 60)));
const last = () => handed[handed.length - 1]!;

beforeEach(() => {
  handed.length = 0;
  (globalThis as { __KESTO_TITLEBAR__?: unknown }).__KESTO_TITLEBAR__ = { setNavigation: (nav: Navigation) => handed.push(nav) };
  const doc = smallDocument();
  setState(buildState(doc.recs, doc.bodies, 1));
  tabs.value = emptyModel();
  host = document.createElement('div');
  document.body.append(host);
});

afterEach(() => {
  render(null, host);
  host.remove();
  settingsOpen.value = false;
  resetToasts();
  delete (globalThis as { __KESTO_TITLEBAR__?: unknown }).__KESTO_TITLEBAR__;
  vi.mocked(flush).mockReset();
  vi.mocked(flush).mockImplementation(async () => undefined);
});

async function start(hash: string) {
  history.replaceState(null, '', hash);
  router.hash.value = location.hash;
  render(<Workspace />, host);
  await settle();
}

describe('the title bar hand-over', () => {
  it.each([
    ['the library', '#/notes?library=all', false],
    ['a note', '#/notes/1', true],
    ['an address outside the notes', '#/rovivi/nobody', true],
  ])('on %s (%s) Back enabled is %s and Forward never', async (_name, hash, canBack) => {
    await start(hash);
    await vi.waitFor(() => expect(last()).toMatchObject({ canBack, canForward: false }));
  });

  it("Back closes the settings page first, then climbs to the note's folder and the library", async () => {
    await start('#/notes/1');
    await act(() => showSettings());
    await vi.waitFor(() => expect(last().canBack).toBe(true));
    await act(() => last().back());
    await vi.waitFor(() => expect(settingsOpen.value).toBe(false));
    expect(location.hash).toBe('#/notes/1');
    await act(() => last().back());
    await vi.waitFor(() => expect(location.hash).toBe('#/notes/f/notes-inbox'));
    await act(() => last().back());
    await vi.waitFor(() => expect(location.hash).toBe('#/notes?library=all'));
    await vi.waitFor(() => expect(last().canBack).toBe(false));
  });

  it('a save that fails stops Back and is told in an error toast', async () => {
    await start('#/notes/1');
    await vi.waitFor(() => expect(last().canBack).toBe(true));
    vi.mocked(flush).mockRejectedValue(new Error('An edit is still saving. Try again.'));
    await act(() => last().back());
    await vi.waitFor(() => expect(toasts.value).toHaveLength(1));
    expect(location.hash).toBe('#/notes/1');
    expect(toasts.value.map((t) => [t.text, t.tone])).toEqual([['An edit is still saving. Try again.', 'error']]);
  });

  it('the workspace ending resets both buttons to disabled', async () => {
    await start('#/notes/1');
    render(null, host);
    expect(last()).toMatchObject({ canBack: false, canForward: false });
  });
});
