// @vitest-environment happy-dom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { describe, expect, it } from 'vitest';
import { emptyDetails } from '../../data/contact/details';
import type { ItemRec } from '../../data/types';
import type { ContactEntry } from '../listing';
import { SelectionModel } from '../selectionModel';
import { ContactList, ROW_HEIGHT } from './ContactList';

const entries: ContactEntry[] = Array.from({ length: 10_000 }, (_, n) => ({
  rec: { id: `note:${n}` } as ItemRec,
  id: `note:${n}`,
  title: `Contact ${n}`,
  details: emptyDetails(),
  text: '',
}));

describe('the windowed contact list', () => {
  it('keeps only the rows near the scroll position in the page', async () => {
    const host = document.createElement('div');
    document.body.append(host);
    let box: HTMLDivElement | null = null;
    await act(() =>
      render(<ContactList entries={entries} selection={new SelectionModel()} open={() => undefined} scrollRef={(el) => (box = el)} />, host),
    );
    const titles = () => [...host.querySelectorAll('.contact-row-title')].map((el) => el.textContent);
    expect(titles().length).toBeLessThan(40);
    expect(titles()[0]).toBe('Contact 0');
    expect(host.querySelector<HTMLElement>('.contact-list')!.style.height).toBe(`${10_000 * ROW_HEIGHT}px`);

    box!.scrollTop = 5_000 * ROW_HEIGHT;
    await act(() => void box!.dispatchEvent(new Event('scroll')));
    expect(titles()).toContain('Contact 5000');
    expect(titles()).not.toContain('Contact 0');
    expect(titles().length).toBeLessThan(40);
    render(null, host);
  });

  const frame = () => act(() => new Promise<void>((done) => requestAnimationFrame(() => done())));

  it.each([
    ['End', 5, 'Contact 9999'],
    ['Home', 9999, 'Contact 0'],
    ['ArrowDown', 9999, 'Contact 9999'],
    ['ArrowUp', 0, 'Contact 0'],
    ['ArrowDown', 5, 'Contact 6'],
  ])('%s from row %i focuses %s, scrolling it into the window', async (key, from, focused) => {
    const host = document.createElement('div');
    document.body.append(host);
    let box: HTMLDivElement | null = null;
    await act(() =>
      render(<ContactList entries={entries} selection={new SelectionModel()} open={() => undefined} scrollRef={(el) => (box = el)} />, host),
    );
    box!.scrollTop = Math.max(0, from - 2) * ROW_HEIGHT;
    await act(() => void box!.dispatchEvent(new Event('scroll')));
    const start = host.querySelector<HTMLElement>(`[data-row-index="${from}"] .contact-row-main`)!;
    start.focus();
    const event = new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true });
    await act(() => void start.dispatchEvent(event));
    expect(event.defaultPrevented).toBe(true);
    // The browser reports the scroll the key asked for; the row renders, then takes focus.
    await act(() => void box!.dispatchEvent(new Event('scroll')));
    await frame();
    expect(document.activeElement?.querySelector('.contact-row-title')?.textContent).toBe(focused);
    render(null, host);
    host.remove();
  });
});
