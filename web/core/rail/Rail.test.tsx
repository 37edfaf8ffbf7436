// @vitest-environment happy-dom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, expect, it } from 'vitest';
import { ui } from '../registry';
import { Rail } from './Rail';

let host: HTMLElement | undefined;

afterEach(() => {
  if (host) render(null, host);
  host?.remove();
});

it('tools with a keyboard shortcut announce it to assistive technology', async () => {
  host = document.createElement('div');
  document.body.append(host);
  await act(() => render(<Rail vault={undefined} />, host!));
  const keys = Object.fromEntries(
    [...host.querySelectorAll('[data-rail-tool]')].map((el) => [el.getAttribute('data-rail-tool'), el.getAttribute('aria-keyshortcuts')]),
  );
  expect(keys).toEqual({
    'new-tab': 'Control+N',
    recent: 'Control+Shift+R',
    bookmarks: 'Control+Shift+B',
    files: 'Control+Shift+E',
    theme: null,
    settings: 'Control+,',
    // Without protection the tool sets it up instead of locking.
    lock: null,
  });
});

it('shows the entries features registered, in their order, after the sidebar toggle', async () => {
  ui.setUnit('rail-test');
  ui.railEntry('first', () => <a class="rail-tool" href="#/first" aria-label="First entry" />);
  ui.railEntry('second', () => <a class="rail-tool" href="#/second" aria-label="Second entry" />);
  host = document.createElement('div');
  document.body.append(host);
  await act(() => render(<Rail vault={undefined} />, host!));
  const labels = [...host.querySelectorAll('nav > *')].map((el) => el.getAttribute('aria-label'));
  expect(labels.slice(0, 3)).toEqual(['Toggle navigation sidebar', 'First entry', 'Second entry']);
});
