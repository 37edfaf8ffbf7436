// @vitest-environment happy-dom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { prefs } from '../../core/workspace/data';
import type { Bookmark } from '../../data/notebook/bookmarks';
import { inbox, note, stateOf } from '../../data/ops/executor.fixture';
import { appState, setState } from '../../data/state/app';
import { changeBookmark } from './actions';
import { BookmarksPanel } from './BookmarksPanel';

vi.mock('./actions', async (original) => ({ ...(await original<typeof import('./actions')>()), changeBookmark: vi.fn(async () => null) }));

const list: Bookmark[] = [
  { id: 'b1', parent: null, label: '', kind: 'note', target: 'note:ana' },
  { id: 'b2', parent: null, label: '', kind: 'note', target: 'note:bo' },
];

let host: HTMLElement;

function show(filter: string, sort: string): void {
  setState(stateOf([inbox, note('note:ana', 'Ana'), note('note:bo', 'Bo')]));
  appState.notebook.value = { bookmarks: list };
  prefs.value = { 'notes.bookmarkSort': sort };
  host = document.createElement('div');
  document.body.append(host);
  act(() => render(<BookmarksPanel filter={filter} />, host));
}

function press(id: string, key: string, init: KeyboardEventInit = {}): void {
  const row = host.querySelector<HTMLElement>(`[data-id="${id}"]`)!;
  act(() => void row.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true, ...init })));
}

afterEach(() => {
  render(null, host);
  document.body.innerHTML = '';
  vi.mocked(changeBookmark).mockClear();
});

describe('Alt+↑/↓ on a bookmark', () => {
  it.each([
    ['while searching', 'o', 'manual', 'Clear search to rearrange bookmarks.'],
    ['in title order', '', 'title', 'Choose Custom order to rearrange bookmarks.'],
  ])('is refused %s, nothing sent', (_, filter, sort, message) => {
    show(filter, sort);
    press('b2', 'ArrowUp', { altKey: true });
    expect(host.querySelector('[role="alert"]')?.textContent).toBe(message);
    expect(changeBookmark).not.toHaveBeenCalled();
  });

  it('moves before the previous sibling in custom order', () => {
    show('', 'manual');
    press('b2', 'ArrowUp', { altKey: true });
    expect(changeBookmark).toHaveBeenCalledWith({ op: 'move', id: 'b2', parent: null, before: 'b1' });
  });
});
