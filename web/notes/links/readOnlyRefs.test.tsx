// @vitest-environment happy-dom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, describe, expect, it } from 'vitest';
import { note, person, stateOf } from '../../data/model/fixtures';
import { setState } from '../../data/state/app';
import { ReadOnlyText } from '../text/markdown/ReadOnlyText';
import { ReadView } from '../text/editor/TextEditor';
import { VersionHistory } from '../text/tools/VersionHistory';
import { installRefLinks } from './RefView';

const root = document.createElement('div');
document.body.append(root);
afterEach(() => act(() => render(null, root)));

function showState(): void {
  installRefLinks();
  setState({ ...stateOf([person('person:ana', 'Ana Novak', { handle: 'ana' }), note('item:bor', 'Bor')]), bodies: new Map() });
}

/** What a reference became: "link", "button" (offers to create) or "text". */
function shapeOf(text: string): string {
  const ref = [...root.querySelectorAll<HTMLElement>('[data-key]')].find((el) => el.textContent === text);
  if (!ref) return 'missing';
  return ref.tagName === 'A' ? 'link' : ref.tagName === 'BUTTON' ? 'button' : 'text';
}

const TEXT = 'With [[Bor]], @ana, [[Dora]], @ghost and #trip.';
const SHAPES: [string, string, string][] = [
  ['resolved wiki link', 'Bor', 'link'],
  ['resolved mention', '@Ana', 'link'],
  ['unresolved wiki link', 'Dora', 'button'],
  ['unresolved mention', '@ghost', 'button'],
  ['unresolved tag', '#trip', 'button'],
];

describe('references in read-only renderings', () => {
  it.each(SHAPES)('%s: a %s in the live read view; a read-only rendering keeps only links', (_, text, live) => {
    showState();
    act(() => render(<ReadView text={TEXT} label="Notes" placeholder="" onEdit={() => undefined} />, root));
    expect(shapeOf(text)).toBe(live);
    act(() => render(<ReadOnlyText text={TEXT} label="Preview" />, root));
    expect(shapeOf(text)).toBe(live === 'link' ? 'link' : 'text');
  });

  it('a previous version shows its references read-only, its task boxes disabled', () => {
    showState();
    const revision = { id: 'r1', note: 'item:bor', title: 'Bor', body: '- [ ] ask [[Dora]] about @ana', at: '2026-03-01T10:00:00' };
    act(() => render(<VersionHistory id="item:bor" revisions={[revision]} />, root));
    const select = root.querySelector<HTMLSelectElement>('select')!;
    act(() => {
      select.value = 'r1';
      select.dispatchEvent(new Event('change', { bubbles: true }));
    });
    const view = root.querySelector('[aria-label="Chosen version"]')!;
    expect(view.querySelector('button')).toBeNull();
    expect(view.querySelector('a')?.textContent).toBe('@Ana');
    expect(view.querySelector<HTMLInputElement>('input[type=checkbox]')?.disabled).toBe(true);
  });
});
