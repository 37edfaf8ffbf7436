import { describe, expect, it } from 'vitest';
import { note, org, person, stateOf } from '../model/fixtures';
import type { Rec } from '../types';
import { searchBodies, searchEntries } from './entries';
import { searchRecords } from './searchRecords';

const acme = org('org:acme', 'Acme Corporation');
const ann = person('person:ann', 'Ann Novak', { org: 'org:acme' });
const trip = note('item:trip', 'Trip ideas');
const byId = (entries: ReturnType<typeof searchEntries>) => new Map(entries.map((entry) => [entry.id, entry]));

describe('the search index of a changed state', () => {
  it('prepares again only the changed record and those linking to it, and finds them by their new words', () => {
    const before = byId(searchEntries(stateOf([acme, ann, trip])));
    const renamed = { ...acme, title: 'Globex Works' } as Rec;
    const afterState = stateOf([renamed, ann, trip]);
    const after = byId(searchEntries(afterState));
    expect(after.get('item:trip')).toBe(before.get('item:trip'));
    expect(after.get('org:acme')).not.toBe(before.get('org:acme'));
    expect(after.get('person:ann')!.related).toEqual(['globex', 'works']);
    expect(searchRecords(afterState, 'ann globex', { today: '2026-03-10' }).map((r) => r.id)).toContain('person:ann');
    expect(after.get('org:acme')!.words).toEqual(['globex', 'works']);
  });

  it('drops a deleted record and keeps an unchanged body’s prepared text', () => {
    const first = { ...stateOf([acme, trip]), bodies: new Map([['item:trip', 'Piran in June']]) };
    searchBodies(first);
    const second = { ...stateOf([trip]), bodies: new Map([['item:trip', 'Piran in June'], ['org:acme', 'Ljubljana']]) };
    expect(searchEntries(second).map((entry) => entry.id)).toEqual(['item:trip']);
    expect([...searchBodies(second)]).toEqual([['item:trip', 'piran in june'], ['org:acme', 'ljubljana']]);
  });
});
