import { describe, expect, it } from 'vitest';
import { person, Session, stateOf, todo } from '../../data/ops/executor.fixture';
import { todoView } from '../../data/model/views';
import { doneCall } from './actions';

describe("a reminder banner's Done", () => {
  it('leaves a todo that another window completed meanwhile done', () => {
    // The banner was shown for an open todo; another window completed it before Done was pressed.
    const session = new Session(stateOf([todo('todo:a', 'Call Alex', { status: 'done', done: '2026-03-10T09:00:00' })]));
    const call = doneCall(session.state, { id: 'todo:a', key: 'r1' }, '2026-03-10T09:30:00');
    session.run(call.op, call.args);
    expect(todoView(session.state.recs.get('todo:a'))?.done).toBe('2026-03-10T09:00:00');
  });

  it('completes an open todo, and marks the entry of any other record handled', () => {
    const session = new Session(stateOf([todo('todo:a', 'Call Alex'), person('person:alex', 'Alex', { reminders: [{ key: 'k', at: '2026-03-10T09:00:00' }] })]));
    for (const id of ['todo:a', 'person:alex']) {
      const call = doneCall(session.state, { id, key: 'k' }, '2026-03-10T09:30:00');
      session.run(call.op, call.args);
    }
    expect(todoView(session.state.recs.get('todo:a'))?.done).toBe('2026-03-10T09:30:00');
    expect((session.state.recs.get('person:alex')?.reminders as { handled?: string }[] | undefined)?.[0]?.handled).toBe('2026-03-10T09:30:00');
  });
});
