import { describe, expect, it } from 'vitest';
import { bulkToast } from './bulk';
import { Session, inbox, note, stateOf } from './executor.fixture';
import type { OpError } from './types';

const UNDO_AT = '2026-03-10T11:00:00';

function session() {
  return new Session(stateOf([inbox, note('note:a', 'A'), note('note:b', 'B'), note('note:c', 'C')], { 'note:c': 'c' }));
}

function refusal(s: Session, op: string, args: Record<string, unknown>): [string, string] {
  try {
    s.run(op, args);
  } catch (error) {
    return [(error as OpError).code, (error as OpError).message];
  }
  throw new Error('expected a refusal');
}

const mark = (id: string) => ({ op: 't.mark', args: { id } });

describe('view.bulk', () => {
  it('runs every step as one undoable result with the label as its toast', () => {
    const s = session();
    const before = s.state;
    const result = s.run('view.bulk', { steps: [mark('note:a'), mark('note:b')], label: 'Marked 2' });
    expect([...s.state.recs.values()].map((rec) => rec.title)).toEqual(['Vault', 'A ✓', 'B ✓', 'C']);
    expect(result).toMatchObject({ undoable: true, toast: { text: 'Marked 2', undo: true } });
    expect(result.activity.map((entry) => entry.text)).toEqual(['Marked A', 'Marked B']);
    expect(s.state.rev).toBe(before.rev + 1);
    const undone = s.run('undo', { txId: result.txId }, UNDO_AT);
    expect([...s.state.recs.values()].map((rec) => rec.title)).toEqual(['Vault', 'A', 'B', 'C']);
    expect(undone.toast!.text).toBe('Undone: Marked 2');
  });

  it.each([
    ['no steps', { steps: [] }, ['invalid', 'Nothing selected']],
    ['steps that are not a list', { steps: 'x' }, ['invalid', 'Nothing selected']],
    ['1,001 steps', { steps: Array.from({ length: 1001 }, () => mark('note:a')) }, ['invalid', 'Select at most 1.000']],
    ['an unknown step', { steps: [mark('note:a'), { op: 'no.such', args: {} }] }, ['invalid', 'Unknown op no.such']],
    ['a step with bad arguments', { steps: [{ op: 't.mark', args: 3 }] }, ['invalid', 'Op arguments must be an object']],
    ['a step without its fresh id', { steps: [{ op: 't.next', args: { id: 'note:a' } }] }, ['invalid', 't.next needs nextId']],
    ['a step that is not bulk-capable', { steps: [{ op: 't.single', args: {} }] }, ['forbidden', "Single can't run on several at once"]],
    ['a step that is not undoable', { steps: [{ op: 't.final', args: {} }] }, ['forbidden', "Final can't run on several at once"]],
    ['a step only the command line may run', { steps: [{ op: 't.cli', args: {} }] }, ['forbidden', "Script can't run on several at once"]],
    ['a protected step', { steps: [{ op: 't.guarded', args: {} }] }, ['forbidden', "Guarded can't run on several at once"]],
    ['a nested bulk', { steps: [{ op: 'view.bulk', args: { steps: [mark('note:a')] } }] }, ['forbidden', "Change several can't run on several at once"]],
    ['an undo', { steps: [{ op: 'undo', args: { txId: 'x' } }] }, ['forbidden', "Undo can't run on several at once"]],
    ['an online step', { steps: [mark('note:a'), { op: 't.remove', args: { id: 'note:b' } }] }, ['invalid', 'Use view.bulkOnline']],
  ])('refuses %s before running any step', (_, args, expected) => {
    const s = session();
    const before = s.state;
    expect(refusal(s, 'view.bulk', { label: 'x', ...args })).toEqual(expected);
    expect(s.state).toBe(before);
  });

  it('shows no toast without a label', () => {
    expect(session().run('view.bulk', { steps: [mark('note:a')] }).toast).toBeUndefined();
  });

  it('a failing later step leaves nothing of the earlier ones', () => {
    const s = session();
    const before = s.state;
    expect(refusal(s, 'view.bulk', { steps: [mark('note:a'), mark('note:missing')], label: 'x' }))
      .toEqual(['not-found', 'Record not found']);
    expect(s.state).toBe(before);
  });

  it('runs 1,000 steps', () => {
    const s = session();
    const result = s.run('view.bulk', { steps: Array.from({ length: 1000 }, () => mark('note:a')), label: 'Many' });
    expect(s.state.recs.get('note:a')!.title).toBe(`A${' ✓'.repeat(1000)}`);
    expect(result.changes).toHaveLength(1);
  });
});

describe('view.bulkOnline', () => {
  it('runs a mix of online and offline steps', () => {
    const s = session();
    const result = s.run('view.bulkOnline', { steps: [mark('note:a'), { op: 't.remove', args: { id: 'note:c' } }], label: 'Cleanup' });
    expect(s.state.recs.has('note:c')).toBe(false);
    expect(s.state.bodies.has('note:c')).toBe(false);
    expect(result.changes.map((change) => `${change.kind} ${change.id}`)).toEqual(['rec note:a', 'rec note:c', 'body note:c']);
  });

  it('refuses a call without any online step', () => {
    expect(refusal(session(), 'view.bulkOnline', { steps: [mark('note:a')], label: 'x' })).toEqual(['invalid', 'Use view.bulk']);
  });
});

describe('bulk toast', () => {
  it.each([
    ['Done 3', 'Done 3'],
    ['Tab\there\u0085\u007f', 'Tabhere'],
    ['x'.repeat(40), 'x'.repeat(40)],
    ['x'.repeat(41), `${'x'.repeat(39)}…`],
    // Characters, not UTF-16 units: an emoji at the cut stays whole.
    [`${'x'.repeat(38)}😀😀y`, `${'x'.repeat(38)}😀…`],
    [`${'x'.repeat(38)}😀y`, `${'x'.repeat(38)}😀y`],
    [undefined, ''],
  ])('%j reads %j', (label, text) => {
    expect(bulkToast(label)).toBe(text);
  });
});
