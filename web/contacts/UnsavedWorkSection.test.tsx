// @vitest-environment happy-dom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { UnsavedWork } from '../core/drafts/unsavedWork';
import { UnsavedWorkSection } from './UnsavedWorkSection';

let host: HTMLElement;
let registry: UnsavedWork;

beforeEach(() => {
  host = document.createElement('div');
  document.body.append(host);
  registry = new UnsavedWork(() => () => undefined);
});

afterEach(() => {
  render(null, host);
  host.remove();
});

/** A closed editor's draft; its save fails while `refusal` is set. */
function closedDraft(title: string, refusal: { message: string }, download?: () => void) {
  const draft = { text: 'typed', saved: '' };
  const handle = registry.register({
    title,
    dirty: () => draft.text !== draft.saved,
    save: async () => {
      if (refusal.message) throw new Error(refusal.message);
      draft.saved = draft.text;
    },
    discard: () => (draft.text = draft.saved),
    ...(download ? { download } : {}),
  });
  handle.detach();
  return draft;
}

const button = (row: Element, name: string) => [...row.querySelectorAll('button')].find((b) => b.textContent === name);
const rows = () => [...host.querySelectorAll('.unsaved-work-row')];
const click = (el: Element) => act(() => void el.dispatchEvent(new MouseEvent('click', { bubbles: true })));

describe('unsaved work recovery', () => {
  it('lists closed drafts, shows a failed save and keeps the draft, and drops it once saved or discarded', async () => {
    const refusal = { message: 'Give this contact a name' };
    const named = closedDraft('Contact name and notes', refusal);
    const other = closedDraft('New contact', { message: '' });
    await act(() => render(<UnsavedWorkSection registry={registry} />, host));
    const section = host.querySelector('section[aria-label="Unsaved file and drawing recovery"]')!;
    expect(section.textContent).toContain('This work remains in this tab.');
    expect(rows().map((row) => row.querySelector('.unsaved-work-title')?.textContent)).toEqual(['Contact name and notes', 'New contact']);
    // Contact editors offer no download.
    expect(button(rows()[0]!, 'Download recovered copy')).toBeUndefined();

    await click(button(rows()[0]!, 'Save recovered work')!);
    await act(() => new Promise((done) => setTimeout(done, 0)));
    expect(rows()[0]!.querySelector('[role="alert"]')?.textContent).toBe('Give this contact a name');
    expect(named.text).toBe('typed');

    refusal.message = '';
    await click(button(rows()[0]!, 'Save recovered work')!);
    await act(() => new Promise((done) => setTimeout(done, 0)));
    expect(named.saved).toBe('typed');
    await click(button(rows()[0]!, 'Discard recovered work')!);
    expect(other.text).toBe('');
    expect(host.querySelector('section')).toBeNull();
  });
});
