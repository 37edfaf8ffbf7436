// @vitest-environment happy-dom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { expect, it, vi } from 'vitest';
import { note, person, stateOf } from '../../../data/model/fixtures';
import { setState } from '../../../data/state/app';
import * as backlinks from '../../links/backlinks';
import { NoteTools } from './NoteTools';

const ana = person('person:ana', 'Ana Novak', { handle: 'ana' });
const countButton = (root: HTMLElement) => root.querySelector('[title="Open backlinks"]')?.getAttribute('aria-label') ?? null;

function mount(): HTMLElement {
  const root = document.createElement('div');
  document.body.append(root);
  act(() => render(<NoteTools id="person:ana" />, root));
  return root;
}

it('the first status line of a page counts backlinks after its first paint, later ones at once', async () => {
  setState({ ...stateOf([ana, note('item:a', 'Lunch'), note('item:b', 'Trip')]), bodies: new Map([['item:a', 'met @ana'], ['item:b', '@ana again']]) });
  const count = vi.spyOn(backlinks, 'backlinkCount');

  const first = mount();
  // The link graph of every note is not built before the note is on the page.
  expect(count).not.toHaveBeenCalled();
  expect(first.querySelector('.note-status')!.textContent).toContain('words');
  expect(countButton(first)).toBeNull();
  await vi.waitFor(() => expect(countButton(first)).toBe('2 backlinks'));

  act(() => render(null, first));
  const second = mount();
  expect(countButton(second)).toBe('2 backlinks');
  act(() => render(null, second));
});
