// @vitest-environment happy-dom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { answerConfirm, confirmRequest } from '../../core/overlays/confirm';
import { closeMenu, menu, openMenu } from '../../core/overlays/menu';
import { detailsProperty, emptyDetails } from '../../data/contact/details';
import { appState, setState } from '../../data/state/app';
import { buildState } from '../../data/state/workspace';
import type { ContactDetails, ItemRec, Rec } from '../../data/types';
import { UnsavedWork } from '../../core/drafts/unsavedWork';
import type { EditorPorts } from '../ports';
import { overviewKey, viewMemory } from '../viewMemory';
import { ContactOverview } from './ContactOverview';
import { signal } from '@preact/signals';
import { detailsBesidePanel, releaseContactDetails, showContactDetails } from '../ContactsPage';

const HOSTILE = '<img src=x onerror="window.__pwned=1">';

function contact(slug: string, title: string, fields: Partial<ContactDetails>, updated: string): ItemRec {
  return {
    id: `note:${slug}`, type: 'item', slug, title, aliases: [], archived: null,
    created: '2026-01-01T00:00:00', createdBy: 'manual', updated, updatedBy: 'manual',
    body: { folder: 'folder:notes-inbox', properties: [detailsProperty({ ...emptyDetails(), ...fields })] },
  };
}

const recs: Rec[] = [
  contact('ana', 'Ana', { email: 'ana@example.com', phone: '+386 1 234 5678' }, '2026-01-04T00:00:00'),
  contact('bor', 'Bor', { organisation: '=HYPERLINK("http://x")' }, '2026-01-03T00:00:00'),
  contact('cene', HOSTILE, {}, '2026-01-02T00:00:00'),
  contact('dora', 'Dora', {}, '2026-01-01T00:00:00'),
];

let host: HTMLElement;
let calls: { op: string; args: Record<string, unknown> }[];
let downloads: { name: string; type: string; text: string }[];
let routes: string[];
let registry: UnsavedWork;
let removed: string[][];

const ports: EditorPorts = {
  dispatch: async (op, args) => {
    calls.push({ op, args });
    return { ok: true };
  },
  state: () => appState.state.peek(),
};

beforeEach(async () => {
  calls = [];
  downloads = [];
  routes = [];
  removed = [];
  registry = new UnsavedWork(() => () => undefined);
  setState(buildState(recs, [['note:ana', 'Likes "quotes", commas']], 1));
  host = document.createElement('div');
  document.body.append(host);
  await act(() => {
    render(
      <ContactOverview
        ports={ports}
        registry={registry}
        flushBefore={async () => undefined}
        navigate={(to) => routes.push(to)}
        download={(name, type, text) => downloads.push({ name, type, text })}
        remove={async (ids) => void removed.push([...ids])}
      />,
      host,
    );
  });
});

afterEach(() => {
  render(null, host);
  host.remove();
  // Each test starts from a fresh view, not from the one the last test left.
  viewMemory.take(overviewKey(null));
});

const rowButton = (title: string) =>
  [...host.querySelectorAll<HTMLButtonElement>('.contact-row-main')].find((b) => b.querySelector('.contact-row-title')?.textContent === title)!;
const click = (el: Element, init: MouseEventInit = {}) =>
  act(() => void el.dispatchEvent(new MouseEvent('click', { bubbles: true, cancelable: true, ...init })));
const selectedTitles = () =>
  [...host.querySelectorAll('.contact-selection-row.chosen .contact-row-title')].map((el) => el.textContent);

describe('contact overview', () => {
  it('shows hostile titles as text and runs nothing', () => {
    expect(rowButton(HOSTILE)).toBeDefined();
    expect(host.querySelector('img')).toBeNull();
    expect((window as { __pwned?: number }).__pwned).toBeUndefined();
  });

  it('selects with Ctrl-click and Shift-click, adds a range with Ctrl+Shift, and opens on a plain click', async () => {
    await click(rowButton('Ana'), { ctrlKey: true });
    await click(rowButton('Bor'), { shiftKey: true });
    expect(selectedTitles()).toEqual(['Ana', 'Bor']);
    await click(rowButton('Dora'), { ctrlKey: true });
    await click(rowButton(HOSTILE), { shiftKey: true });
    expect(selectedTitles()).toEqual([HOSTILE, 'Dora']);
    await click(rowButton('Ana'), { ctrlKey: true, shiftKey: true });
    expect(selectedTitles()).toEqual(['Ana', 'Bor', HOSTILE, 'Dora']);
    expect(host.querySelector('[role="toolbar"]')?.textContent).toContain('4 selected');
    expect(routes).toEqual([]);
    await click(rowButton('Bor'));
    await act(() => new Promise((done) => setTimeout(done, 0)));
    expect(routes).toEqual(['#/notes/bor']);
  });

  it('exports the selection after its confirmation, with formulas neutralised and phone numbers kept', async () => {
    await click(rowButton('Ana'), { ctrlKey: true });
    await click(rowButton('Bor'), { ctrlKey: true });
    await click(host.querySelector('[aria-label="Export selected contacts"]')!);
    await act(() => new Promise((done) => setTimeout(done, 0)));
    expect(confirmRequest.value).toMatchObject({
      title: 'Export contacts?',
      text: 'Export 2 selected contacts as an unencrypted CSV file? Keep the downloaded copy somewhere safe.',
      confirm: 'Export CSV',
    });
    expect(confirmRequest.value?.danger).toBeFalsy();
    await act(async () => answerConfirm({ ok: true, value: '' }));
    await act(() => new Promise((done) => setTimeout(done, 0)));
    expect(downloads).toHaveLength(1);
    expect(downloads[0]!.name).toMatch(/^brem-people-\d{4}-\d{2}-\d{2}\.csv$/);
    expect(downloads[0]!.type).toBe('text/csv;charset=utf-8');
    expect(downloads[0]!.text.split('\r\n')).toEqual([
      '"Name","Email","Phone","Organisation","Group","Birthday","Last in touch","Follow up","Address","Tags","Notes"',
      '"Ana","ana@example.com","+386 1 234 5678","","","","","","","","Likes ""quotes"", commas"',
      '"Bor","","","\'=HYPERLINK(""http://x"")","","","","","","",""',
    ]);
  });

  it('writes nothing when the export is not confirmed', async () => {
    await click(rowButton('Dora'), { ctrlKey: true });
    await click(host.querySelector('[aria-label="Export selected contacts"]')!);
    await act(() => new Promise((done) => setTimeout(done, 0)));
    expect(confirmRequest.value?.text).toContain('Export 1 selected contact as');
    await act(async () => answerConfirm({ ok: false }));
    expect(downloads).toEqual([]);
  });

  it('keeps a notes-only draft with "Give this contact a title", and a second request keeps its fields', async () => {
    await act(() => void window.dispatchEvent(new CustomEvent('brem-new-contact', { detail: { body: 'Met at the market' } })));
    const panel = () => host.querySelector('aside[aria-label="New contact"]');
    expect(panel()).not.toBeNull();
    const notes = host.querySelector<HTMLTextAreaElement>('#new-contact-notes')!;
    expect(notes.value).toBe('Met at the market');
    await click(host.querySelector('button[type="submit"]')!);
    expect(panel()?.textContent).toContain('Give this contact a title');
    expect(calls).toEqual([]);
    await click(host.querySelector('[aria-label="Close new contact"]')!);
    expect(panel()).toBeNull();
    await act(() => void window.dispatchEvent(new CustomEvent('brem-new-contact', { detail: { body: 'Other text' } })));
    expect(host.querySelector<HTMLTextAreaElement>('#new-contact-notes')!.value).toBe('Met at the market');
    expect(registry.entries.value.map((entry) => [entry.title, entry.dirty()])).toEqual([['New contact', true]]);
  });

  it('comes back as it was left: query, sort and selection from the view memory', async () => {
    const search = host.querySelector<HTMLInputElement>('input[aria-label="Search contacts"]')!;
    search.value = 'o';
    await act(() => void search.dispatchEvent(new Event('input', { bubbles: true })));
    await click(rowButton('Dora'), { ctrlKey: true });
    await act(() => render(null, host));
    await act(() => {
      render(<ContactOverview ports={ports} registry={registry} flushBefore={async () => undefined} navigate={() => undefined} />, host);
    });
    await act(() => new Promise((done) => requestAnimationFrame(() => done(undefined))));
    expect(host.querySelector<HTMLInputElement>('input[aria-label="Search contacts"]')!.value).toBe('o');
    expect(selectedTitles()).toEqual(['Dora']);
  });

  it.each([
    ['its own sort menu closes with it', true, false],
    ['a menu opened elsewhere stays open', false, true],
  ])('when the overview closes, %s', async (_name, own, staysOpen) => {
    const elsewhere = document.createElement('button');
    document.body.append(elsewhere);
    if (own) await click(host.querySelector('[aria-label="Sort contacts"]')!);
    else openMenu(elsewhere, [{ id: 'x', label: 'Elsewhere' }]);
    expect(menu.value).toBeDefined();
    await act(() => render(null, host));
    expect(menu.value !== undefined).toBe(staysOpen);
    closeMenu(false);
    elsewhere.remove();
  });

  const press = (el: Element, key: string, init: KeyboardEventInit = {}) =>
    act(() => void el.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true, ...init })));
  const searchBox = () => host.querySelector<HTMLInputElement>('input[aria-label="Search contacts"]')!;

  it.each<[string, string[], () => Promise<void>, string[][]]>([
    ['Delete on a row deletes the selection', ['Ana', 'Bor'], () => press(rowButton('Dora'), 'Delete'), [['note:ana', 'note:bor']]],
    ['Ctrl+Backspace on a row deletes the selection', ['Dora'], () => press(rowButton('Ana'), 'Backspace', { ctrlKey: true }), [['note:dora']]],
    ['Delete on a row without a selection deletes that contact', [], () => press(rowButton('Bor'), 'Delete'), [['note:bor']]],
    ['"Delete…" in the selection bar deletes the selection', ['Ana', 'Dora'], () => click(host.querySelector('[aria-label="Delete…"]')!), [['note:ana', 'note:dora']]],
    ['Delete in the search box edits the search', ['Ana'], () => press(searchBox(), 'Delete'), []],
    ['Shift+Delete deletes nothing', ['Ana'], () => press(rowButton('Ana'), 'Delete', { shiftKey: true }), []],
  ])('%s', async (_name, selected, action, expected) => {
    for (const title of selected) await click(rowButton(title), { ctrlKey: true });
    await action();
    expect(removed).toEqual(expected);
  });

  it('filters as the query is typed and tells an empty search from an empty workspace', async () => {
    const search = host.querySelector<HTMLInputElement>('input[aria-label="Search contacts"]')!;
    search.value = 'zzz';
    await act(() => void search.dispatchEvent(new Event('input', { bubbles: true })));
    expect(host.textContent).toContain('Nothing matches yet');
    search.value = '234 5678';
    await act(() => void search.dispatchEvent(new Event('input', { bubbles: true })));
    expect([...host.querySelectorAll('.contact-row-title')].map((el) => el.textContent)).toEqual(['Ana']);
  });
});

describe('the new-contact panel in a pane', () => {
  let pane: HTMLElement;
  let panelShown: boolean[];

  beforeEach(async () => {
    render(null, host);
    panelShown = [];
    pane = document.createElement('div');
    pane.className = 'pane-body';
    pane.scrollTop = 0;
    host.append(pane);
    await act(() => {
      render(
        <div class="contacts-page">
          <ContactOverview ports={ports} registry={registry} flushBefore={async () => undefined} onPanel={(shown) => panelShown.push(shown)} />
        </div>,
        pane,
      );
    });
  });

  afterEach(() => render(null, pane));

  it('shows in the note area beside the list, takes focus at Name and gives it back when closed', async () => {
    const search = pane.querySelector<HTMLInputElement>('input[aria-label="Search contacts"]')!;
    search.focus();
    await act(() => void window.dispatchEvent(new CustomEvent('brem-new-contact', { detail: {} })));
    await act(() => new Promise((done) => setTimeout(done, 0)));
    const panel = pane.querySelector<HTMLElement>('aside[aria-label="New contact"]')!;
    expect(panel.parentElement).toBe(pane);
    expect(panel.closest('.contact-overview')).toBeNull();
    expect(document.activeElement).toBe(panel.querySelector('#new-contact-name'));
    expect([...panel.querySelectorAll('header > *')].map((el) => el.getAttribute('aria-label') ?? el.textContent)).toEqual([
      'Close new contact',
      'New contact',
    ]);
    await act(() => void panel.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true, cancelable: true })));
    expect(pane.querySelector('aside[aria-label="New contact"]')).toBeNull();
    expect(document.activeElement).toBe(search);
    expect(panelShown).toEqual([false, true, false]);
  });
});

describe('the details sidebar beside the new-contact panel', () => {
  type Step = 'panel' | 'no panel' | 'open contact' | 'no contact';
  it.each<[string, boolean, Step[], boolean[]]>([
    ['an open sidebar steps aside and comes back', true, ['panel', 'no panel'], [false, true]],
    ['a closed sidebar stays closed', false, ['panel', 'no panel'], [false, false]],
    ['a contact opened beside the list shows at once', false, ['open contact'], [true]],
    ['a contact opened while the panel shows waits for it to hide', false, ['panel', 'open contact', 'no panel', 'no contact'], [false, false, true, false]],
    ['a sidebar opened for a contact closes when the list shows none', false, ['open contact', 'no contact'], [true, false]],
    ['a sidebar the user opened stays when the list shows no contact', true, ['open contact', 'no contact'], [true, true]],
  ])('%s', (_name, open, steps, expected) => {
    const details = signal(open);
    const seen = steps.map((step) => {
      if (step === 'open contact') showContactDetails(details);
      else if (step === 'no contact') releaseContactDetails(details);
      else detailsBesidePanel(step === 'panel', details);
      return details.value;
    });
    expect(seen).toEqual(expected);
  });
});
