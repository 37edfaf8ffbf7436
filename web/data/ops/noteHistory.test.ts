import { describe, expect, it } from 'vitest';
import { blobHash } from '../model/hash';
import { findRevision, recordRevisions, revisionsOf, type Revision } from '../notebook/history';
import { checkNotebook, readNotebook } from '../notebook/check';
import { call, note, Session, stateOf } from './executor.fixture';
import { updateHistory } from './noteHistory';

const AT = '2026-03-02T10:00:00';
const plan = note('note:plan', 'Plan');
const roof = note('note:roof', 'Roof');

/** Runs an op and passes its result through the history hook, as a commit does. */
function commit(session: Session, notebook: Record<string, unknown> | undefined, op: string, args: Record<string, unknown>, at = AT) {
  const result = session.run(op, args, at);
  return updateHistory(notebook, { call: call(op, args, at), result, state: session.state });
}

const history = (notebook: Record<string, unknown> | undefined) => readNotebook(notebook).history;
const rev = (note: string, body: string, at: string, id = `r-${body}`): Revision => ({ id, note, title: 'Plan', body, at });

describe('revision history on write', () => {
  it('keeps the replaced text under the note title', () => {
    const s = new Session(stateOf([plan], { 'note:plan': 'first' }));
    const notebook = commit(s, undefined, 'body.set', { id: plan.id, body: 'second', base: blobHash('first') });
    expect(history(notebook)).toMatchObject([{ note: plan.id, title: 'Plan', body: 'first', at: AT }]);
  });

  it('deleting a note writes no revision', () => {
    const s = new Session(stateOf([plan], { 'note:plan': 'kept text' }));
    const notebook = commit(s, undefined, 'delete', { id: plan.id });
    expect(history(notebook)).toEqual([]);
  });

  it('gives two writes in the same millisecond different ids, also at the limit of 400', () => {
    const full = Array.from({ length: 400 }, (_, n) => rev(`note:n${n}`, 'x', '2026-01-01T00:00:00', `old-${n}`));
    const first = recordRevisions(full, [{ note: plan.id, title: 'Plan', before: 'a', after: 'b' }], 'write', AT);
    const second = recordRevisions(first, [{ note: roof.id, title: 'Roof', before: 'c', after: 'd' }], 'write', AT);
    const ids = second.map((revision) => revision.id);
    expect(new Set(ids).size).toBe(ids.length);
    expect(second).toHaveLength(400);
    expect(checkNotebook({ ...readNotebook(undefined), history: second })).toBeNull();
  });

  it('looks a revision up by note and id together', () => {
    const list = [rev(plan.id, 'p', AT, 'same'), rev(roof.id, 'r', AT, 'same')];
    expect(findRevision(list, roof.id, 'same')?.body).toBe('r');
    expect(findRevision(list, 'note:other', 'same')).toBeUndefined();
  });

  it.each([
    ['an edit within five minutes records nothing', [rev(plan.id, 'v1', '2026-03-02T09:56:00')], 'v3', ['v1']],
    ['an edit six minutes later records the text it replaced', [rev(plan.id, 'v1', '2026-03-02T09:54:00')], 'v3', ['v1', 'v2']],
    ['a restore within five minutes still keeps the text it replaced', [rev(plan.id, 'v1', '2026-03-02T09:59:00')], 'v1', ['v1', 'v2']],
  ])('%s', (_name, before, after, bodies) => {
    const next = recordRevisions(before, [{ note: plan.id, title: 'Plan', before: 'v2', after }], 'w', AT);
    expect(next.map((revision) => revision.body)).toEqual(bodies);
  });

  it('keeps 20 revisions a note, dropping its oldest', () => {
    const twenty = Array.from({ length: 20 }, (_, n) => rev(plan.id, `v${n}`, `2026-01-01T00:${String(n).padStart(2, '0')}:00`));
    const next = recordRevisions([rev(roof.id, 'roof', AT), ...twenty], [{ note: plan.id, title: 'Plan', before: 'new', after: 'newer' }], 'w', AT);
    expect(revisionsOf(next, plan.id).map((revision) => revision.body)).toEqual([...twenty.slice(1).map((r) => r.body), 'new']);
    expect(revisionsOf(next, roof.id)).toHaveLength(1);
  });

  it('does not keep a text too long for a revision, so the write still goes through', () => {
    const long = 'x'.repeat(600_000);
    const next = recordRevisions([], [{ note: plan.id, title: 'Plan', before: long, after: 'short' }], 'w', AT);
    expect(next).toEqual([]);
  });
});

describe('revision history of a first text', () => {
  it('keeps nothing when the replaced text was empty', () => {
    expect(recordRevisions([], [{ note: plan.id, title: 'Plan', before: '', after: 'first' }], 'w', AT)).toEqual([]);
  });
});
