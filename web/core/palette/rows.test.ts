import { describe, expect, it } from 'vitest';
import { note, stateOf, todo } from '../../data/model/fixtures';
import type { PaletteCommand } from './commands';
import { paletteRows, type Scope } from './rows';

const noop = () => undefined;
const COMMANDS: PaletteCommand[] = [
  { id: 'create.note', label: 'New contact', group: 'Create', takesArg: true, keywords: 'write capture add', run: noop },
  { id: 'create.folder', label: 'New folder', group: 'Create', takesArg: true, run: noop },
  { id: 'go.all', label: 'All contacts', group: 'Go to', run: noop },
  { id: 'settings', label: 'Settings', group: 'Commands', run: noop },
  { id: 'split', label: 'Toggle split view', group: 'Commands', run: noop },
];

const todos = Array.from({ length: 250 }, (_, i) => todo(`item:t${i}`, `Call about the garden ${i}`));
const STATE = stateOf([note('item:jane', 'Jane Roe'), note('item:garden', 'Club of gardeners'), ...todos]);

const rows = (text: string, scope: Scope = 'all', recent: string[] = []) =>
  paletteRows({ state: STATE, text, scope, today: '2026-03-10', commands: COMMANDS, recent, usage: {}, meta: () => '' });

describe('paletteRows', () => {
  it.each([
    ['new contact Jane', 'New contact ‘Jane’', 99],
    ['note: Jane', 'New contact ‘Jane’', 99],
    ['>set', 'Settings', 85],
    ['jan', 'Jane Roe', 85],
    ['+', 'New contact', 1],
  ])('%j lists %j first', (text, label, score) => {
    expect(rows(text)[0]).toMatchObject({ label, score });
  });

  it('finds a note even when other kinds match far more often', () => {
    expect(rows('garden').map((row) => row.label)).toContain('Club of gardeners');
  });

  it.each([['@jane'], ['@']])('%j offers neither commands nor creation rows, and lists no notes', (text) => {
    expect(rows(text)).toEqual([]);
  });

  it('puts the fallback "New contact ‘…’" last when notes were found', () => {
    expect(rows('jane').at(-1)?.label).toBe('New contact ‘jane’');
  });

  it('suggests creating and lists recent notes when nothing is typed', () => {
    expect(rows('', 'all', ['item:garden', 'item:missing', 'item:t1']).map((row) => [row.group, row.label])).toEqual([
      ['Suggested', 'New contact'],
      ['Recent', 'Club of gardeners'],
    ]);
  });

  it('scores every command at 1 in the commands scope without a query', () => {
    expect(rows('', 'commands').map((row) => row.score)).toEqual([1, 1, 1]);
  });

  it.each([['x'.repeat(10_000)], ['!?.,'], ['שלום'], ['\ud800'], ['>']])('survives %#', (text) => {
    expect(() => rows(text)).not.toThrow();
  });
});
