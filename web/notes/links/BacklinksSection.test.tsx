// @vitest-environment happy-dom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { beforeEach, describe, expect, it } from 'vitest';
import { note, person, stateOf } from '../../data/model/fixtures';
import { setState } from '../../data/state/app';
import type { Rec } from '../../data/types';
import { parseBlocks } from '../text/markdown/blocks';
import { renderBlocks } from '../text/markdown/render';
import BacklinksSection from './BacklinksSection';
import { installRefLinks } from './RefView';

function show(recs: Rec[], bodies: Record<string, string>, view: () => preact.JSX.Element): HTMLElement {
  setState({ ...stateOf(recs), bodies: new Map(Object.entries(bodies)) });
  const root = document.createElement('div');
  act(() => render(view(), root));
  return root;
}

const ana = person('person:ana', 'Ana Novak', { handle: 'ana' });

describe('backlinks section', () => {
  beforeEach(() => installRefLinks());

  it('renders a snippet as text around a strong element, never as markup', () => {
    const root = show([ana, note('item:a', 'Lunch')], { 'item:a': '<img src=x onerror=alert(1)> met @ana <b>here</b>' }, () => (
      <BacklinksSection record="person:ana" />
    ));
    const snippet = root.querySelector('.backlink-snippet')!;
    expect(snippet.querySelectorAll('*')).toHaveLength(1);
    expect(snippet.querySelector('strong')!.textContent).toBe('@ana');
    expect(snippet.textContent).toBe('<img src=x onerror=alert(1)> met @ana <b>here</b>');
  });

  it.each([
    ['a person', ana, 'No backlinks yet. Mention it with @ana.'],
    ['a note', note('item:n', 'Trip plans'), 'No backlinks yet. Mention it with [[Trip plans]].'],
  ])('says how to mention %s that nobody mentions', (_, rec, text) => {
    const root = show([rec], {}, () => <BacklinksSection record={rec.id} />);
    expect(root.querySelector('.empty-note')!.textContent).toBe(text);
  });

  it('shows five items, then the rest on request, with a filter per group', () => {
    const notes = Array.from({ length: 7 }, (_, n) => note(`item:n${n}`, `N${n}`));
    const bodies = Object.fromEntries(notes.map((rec) => [rec.id, '@ana']));
    const root = show([ana, ...notes, person('person:bor', 'Bor', { handle: 'bor' })], { ...bodies, 'person:bor': 'knows @ana' }, () => (
      <BacklinksSection record="person:ana" />
    ));
    expect([...root.querySelectorAll('[role=radio]')].map((b) => b.textContent)).toEqual(['All 8', 'Notes 7', 'Wiki 1']);
    expect(root.querySelectorAll('.backlink-item')).toHaveLength(5);
    act(() => root.querySelector<HTMLButtonElement>('.link-button')!.click());
    expect(root.querySelectorAll('.backlink-item')).toHaveLength(8);
    expect([...root.querySelectorAll('.backlinks-group')].map((h) => h.textContent)).toEqual(['Notes', 'Wiki']);
  });
});

describe('references in the read view', () => {
  beforeEach(() => installRefLinks());

  it.each([
    ['a resolved mention reads "@" and the short name', '@ana', 'a', '@Ana', '#/'],
    ['a labelled wiki link reads its label', '[[Ana Novak|her]]', 'a', 'her', null],
    ['a missing note is a broken link', '[[Nowhere]]', 'button', 'Nowhere', null],
    ['a mention of a handle that does not exist is a broken link', '@nobody', 'button', '@nobody', null],
    ['a tag of only digits is plain text', '#2026', null, '#2026', null],
  ])('%s', (_, text, tag, shown, hrefStart) => {
    const root = show([ana, note('item:ana', 'Ana Novak')], {}, () => <>{renderBlocks(parseBlocks(text))}</>);
    expect(root.textContent).toBe(shown);
    const ref = root.querySelector('[data-key]');
    expect(ref?.tagName.toLowerCase() ?? null).toBe(tag);
    if (hrefStart) expect(ref!.getAttribute('href')!.startsWith(hrefStart)).toBe(true);
  });
});
