// Generic calls through the real operations they are rewritten into.
import { describe, expect, it } from 'vitest';
import type { ItemRec, PersonRec } from '../types';
import { Session, inbox, person, stateOf, todo } from './executor.fixture';

const session = () => new Session(stateOf([
  inbox,
  todo('todo:a', 'Pay rent', { day: '2026-03-12' }),
  person('person:ana', 'Ana Novak', { emails: [{ value: 'ana@example.com', pref: true }] }),
]));

describe('generic calls on items and contact fields', () => {
  it('a prop.set of an empty day on a todo unplans it', () => {
    const s = session();
    const result = s.run('prop.set', { id: 'todo:a', key: 'day', value: '' });
    expect((s.state.recs.get('todo:a') as ItemRec).task!.day).toBeUndefined();
    expect(result.activity.map((entry) => entry.verb)).toEqual(['unplanned']);
  });

  it('a prop.set of a day plans the todo', () => {
    const s = session();
    s.run('prop.set', { id: 'todo:a', key: 'day', value: '2026-03-20' });
    expect((s.state.recs.get('todo:a') as ItemRec).task!.day).toBe('2026-03-20');
  });

  it('a prop.set of a person\'s email edits the primary address', () => {
    const s = session();
    s.run('prop.set', { id: 'person:ana', key: 'email', value: 'ana@novak.example' });
    expect((s.state.recs.get('person:ana') as PersonRec).emails).toEqual([{ value: 'ana@novak.example', pref: true }]);
  });
});
