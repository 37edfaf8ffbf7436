// @vitest-environment happy-dom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { describe, expect, it } from 'vitest';
import { note, person, stateOf } from '../../data/model/fixtures';
import { setState } from '../../data/state/app';
import { searchNotes } from '../search/index';
import { parseBlocks } from '../text/markdown/blocks';
import { renderBlocks } from '../text/markdown/render';
import { backlinks } from './backlinks';
import { completionTrigger } from './completion';
import { installRefLinks } from './RefView';
import { extractTokens } from './tokens';

const BAD_TEXTS: [string, string][] = [
  ['unbalanced brackets', '[[a [[b | c ]] ]] [[ [x]] ]]] [[|]] [[a|'],
  ['10,000 "[[" in one note', '[['.repeat(10_000)],
  ['a mention of a handle that does not exist', 'ask @nobody-here and @x'],
  ['a tag of only digits', '#2026 #1 #42-x'],
  ['a wiki link 201 characters long', `[[${'x'.repeat(201)}]]`],
  ['control characters and lone surrogates', '\u0000@a\u0007#b\ud800[[c\udfff]]'],
];

describe('bad link input renders and never throws', () => {
  it.each(BAD_TEXTS)('%s', (_, text) => {
    installRefLinks();
    const state = { ...stateOf([person('person:ana', 'Ana', { handle: 'ana' }), note('item:n', 'N')]), bodies: new Map([['item:n', text]]) };
    setState(state);
    const root = document.createElement('div');
    act(() => render(<>{renderBlocks(parseBlocks(text))}</>, root));
    expect(root.textContent!.length).toBeGreaterThan(0);
    expect(() => extractTokens(text)).not.toThrow();
    expect(backlinks(state, 'item:n').total).toBe(0);
    expect(() => completionTrigger(text, text.length)).not.toThrow();
  });

  it.each(['"unclosed', '((', '#', '[[', '\\', '*', '   '])('a search for %j answers without failing', (query) => {
    const state = { ...stateOf([note('item:n', 'Note (draft) "x" [[y]] #z \\ *')]), bodies: new Map() };
    expect(() => searchNotes(state, { query, sort: 'title' })).not.toThrow();
  });
});
