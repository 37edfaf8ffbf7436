// @vitest-environment happy-dom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, expect, it, vi } from 'vitest';
import { setNoteWindowOpener } from './desktop';
import { tabs } from './store';
import { TabStrip } from './TabStrip';
import { emptyModel } from './tabs';
import { toWindow } from './tabMenus';

let host: HTMLElement | undefined;

afterEach(() => {
  if (host) render(null, host);
  host?.remove();
  setNoteWindowOpener(undefined);
  tabs.value = emptyModel();
});

it('a tab on its way to a note window is busy, and a second request for it is ignored', async () => {
  let answer: () => void = () => undefined;
  const opener = vi.fn(() => new Promise<void>((done) => (answer = done)));
  setNoteWindowOpener(opener);
  tabs.value = { ...emptyModel(), open: ['note:1', 'note:2'], pane1Note: 'note:1' };
  host = document.createElement('div');
  document.body.append(host);
  await act(() => render(<TabStrip pane={0} last />, host!));
  const busy = () => host!.querySelector('[data-tab-id="note:2"]')?.getAttribute('aria-busy');
  expect(busy()).toBeNull();
  let first!: Promise<void>;
  await act(() => {
    first = toWindow('note:2', false);
  });
  await act(() => toWindow('note:2', false));
  expect(opener).toHaveBeenCalledOnce();
  expect(busy()).toBe('true');
  await act(async () => {
    answer();
    await first;
  });
  expect(busy()).toBeNull();
});
