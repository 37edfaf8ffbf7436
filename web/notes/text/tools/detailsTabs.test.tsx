// @vitest-environment happy-dom
import { h, render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { chooseDetailsTab, Details, detailsTab, detailsTabs, detailsView } from '../../../core/workspace/Details';
import { tabs } from '../../../core/workspace/store';
import { note, stateOf } from '../../../data/model/fixtures';
import { setState } from '../../../data/state/app';
import { NoteOutline } from './NoteOutline';

const root = document.createElement('div');
document.body.append(root);
afterEach(() => act(() => render(null, root)));

const OUTLINED = '# Ana Novak\nintro\n## Family\n### Children\n## Work';

function show(bodies: Record<string, string>, shown: string): void {
  const recs = Object.keys(bodies).map((id) => note(id, id.slice(5)));
  setState({ ...stateOf(recs), bodies: new Map(Object.entries(bodies)) });
  act(() => void (tabs.value = { ...tabs.peek(), active: 0, pane1Note: shown }));
}

const text = (selector: string) => [...root.querySelectorAll(selector)].map((el) => el.textContent);

beforeAll(() => {
  detailsView.current = () => h('p', { class: 'details-view' }, 'information');
  detailsTabs.set('outline', { label: 'Outline', view: ({ note: id }) => h(NoteOutline, { note: id }) });
  detailsTabs.set('backlinks', { label: 'Backlinks', view: () => h('p', null, 'backlinks') });
});

describe('the details sidebar tabs', () => {
  it.each([
    ['details', 'Contact details'],
    ['outline', 'Outline'],
    ['backlinks', 'Backlinks'],
  ])('the %s tab is headed "%s" above the contact title', (key, header) => {
    show({ 'note:ana': OUTLINED }, 'note:ana');
    chooseDetailsTab(key, 'note:ana');
    act(() => render(<Details />, root));
    expect(text('[role=tab]')).toEqual(['Details', 'Outline', 'Backlinks']);
    expect(text('[role=tab][aria-selected=true]')).toEqual([key === 'details' ? 'Details' : header]);
    expect(text('.details-header h2, .details-header .details-note-title')).toEqual([header, 'ana']);
  });

  it('arrows, Home and End move between the tabs, wrapping around', () => {
    show({ 'note:ana': OUTLINED }, 'note:ana');
    chooseDetailsTab('details', 'note:ana');
    act(() => render(<Details />, root));
    const press = (key: string) =>
      act(() => void root.querySelector('[role=tablist]')!.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true })));
    const steps = ['ArrowLeft', 'ArrowRight', 'Home', 'End', 'ArrowRight'].map((key) => {
      press(key);
      return detailsTab.peek().key;
    });
    expect(steps).toEqual(['backlinks', 'details', 'details', 'backlinks', 'details']);
  });

  it('another contact starts on Details; the chosen tab stays while the same one is shown', () => {
    show({ 'note:ana': OUTLINED, 'note:bor': '' }, 'note:ana');
    chooseDetailsTab('outline', 'note:ana');
    act(() => render(<Details />, root));
    expect(root.querySelector('.note-outline')).not.toBeNull();
    act(() => void (tabs.value = { ...tabs.peek(), pane1Note: 'note:bor' }));
    expect(text('[role=tab][aria-selected=true]')).toEqual(['Details']);
    expect(root.querySelector('.details-view')).not.toBeNull();
    // Back to the first contact: a fresh start there too.
    act(() => void (tabs.value = { ...tabs.peek(), pane1Note: 'note:ana' }));
    expect(text('[role=tab][aria-selected=true]')).toEqual(['Details']);
  });
});

describe('the outline tab', () => {
  it('lists the headings indented 12 px per level, each with its bookmark button', () => {
    show({ 'note:ana': OUTLINED }, 'note:ana');
    act(() => render(<NoteOutline note="note:ana" />, root));
    expect(text('.note-outline-heading')).toEqual(['Outline · 4 headings']);
    const rows = [...root.querySelectorAll<HTMLElement>('.note-outline-row')].map((row) => [
      row.querySelector('button')!.textContent,
      row.style.paddingLeft,
      row.querySelectorAll('button')[1]!.getAttribute('aria-label'),
    ]);
    expect(rows).toEqual([
      ['Ana Novak', '0px', 'Bookmark heading Ana Novak'],
      ['Family', '12px', 'Bookmark heading Family'],
      ['Children', '24px', 'Bookmark heading Children'],
      ['Work', '12px', 'Bookmark heading Work'],
    ]);
  });

  it('says how to get headings when there are none', () => {
    show({ 'note:ana': 'no headings here' }, 'note:ana');
    act(() => render(<NoteOutline note="note:ana" />, root));
    expect(text('.note-outline-heading, .note-hint')).toEqual(['Outline · 0 headings', 'Add Markdown headings to navigate this note.']);
  });

  it('choosing a heading scrolls the rendered heading of this note into the centre', () => {
    show({ 'note:ana': OUTLINED, 'note:bor': '## Family' }, 'note:ana');
    const rendered = document.createElement('div');
    rendered.innerHTML = '<div data-editor="note:bor"><h2 id="h-family"></h2></div><div data-editor="note:ana"><h2 id="h-family"></h2></div>';
    document.body.append(rendered);
    const [other, own] = [...rendered.querySelectorAll('h2')].map((el) => (el.scrollIntoView = vi.fn()));
    act(() => render(<NoteOutline note="note:ana" />, root));
    act(() => [...root.querySelectorAll('button')].find((b) => b.textContent === 'Family')!.click());
    expect(own).toHaveBeenCalledWith(expect.objectContaining({ block: 'center' }));
    expect(other).not.toHaveBeenCalled();
    rendered.remove();
  });
});
