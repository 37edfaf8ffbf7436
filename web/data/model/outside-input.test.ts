// Records arrive from stored documents: keys such as "__proto__" and
// "constructor" must stay plain data everywhere the model reads them.
import { afterEach, describe, expect, it } from 'vitest';
import type { Rec } from '../types';
import { checkRecord } from '../records/index';
import { readInteractions } from '../records/interactions';
import { stateOf } from './fixtures';
import { inbound, lookup, resolveRef } from './links';
import { uniqueHandle, uniqueSlug } from './slugs';
import { noteView, todoView } from './views';
import { children, folderByRole, resolve } from './workspace';

const STAMPS = '"aliases":["__proto__"],"archived":null,"created":"2026-01-01T00:00:00","createdBy":"m","updated":"2026-01-01T00:00:00","updatedBy":"m"';

function hostile(): Rec[] {
  return JSON.parse(`[
    {"id":"note:__proto__","type":"item","slug":"__proto__","title":"constructor",${STAMPS},
     "__proto__":{"polluted":true},"constructor":{"prototype":{"polluted":true}},
     "ids":["note:constructor"],
     "body":{"folder":"folder:__proto__","__proto__":{"polluted":true},
       "properties":[{"id":"__proto__","name":"__proto__","type":"text","value":"x"}]},
     "task":{"status":"todo","done":null,"__proto__":{"polluted":true}},
     "links":{"about":"note:constructor","__proto__":{"polluted":true}}},
    {"id":"person:constructor","type":"person","slug":"constructor","title":"hasOwnProperty",${STAMPS},
     "folder":"folder:__proto__","handle":"constructor","tags":["__proto__"],"org":"note:__proto__"},
    {"id":"folder:__proto__","type":"folder","slug":"__proto__","title":"toString",${STAMPS},
     "tree":"notes","parent":null,"dir":"__proto__","locked":false,"role":"constructor"}
  ]`) as Rec[];
}

afterEach(() => {
  // Nothing may have leaked onto the shared prototype.
  expect(({} as Record<string, unknown>).polluted).toBeUndefined();
});

describe('records from outside', () => {
  it('are checked by their own keys', () => {
    const [item, who, dir] = hostile();
    expect(checkRecord(item)).toEqual([]);
    expect(checkRecord(who)).toEqual([]);
    expect(checkRecord(dir)).toEqual([
      'role: must be one of inbox, meetings, people, rovivi, orgs, wiki-places, wiki-projects, topics, daily, places, projects, corrections',
    ]);
    expect(readInteractions(item!)).toEqual([]);
  });

  it('flow through views and indexes as plain data', () => {
    const recs = hostile();
    const state = stateOf(recs);
    const view = todoView(recs[0])!;
    expect(Object.getPrototypeOf(view)).toBe(Object.prototype);
    expect(Object.hasOwn(view, '__proto__')).toBe(true);
    expect(Object.getPrototypeOf(noteView(recs[0])!)).toBe(Object.prototype);

    expect(resolveRef(state, 'page:constructor')).toBe('note:__proto__');
    expect(resolveRef(state, 'page:__proto__')).toBe('note:__proto__'); // its alias
    expect(resolveRef(state, 'page:hasownproperty')).toBe('person:constructor');
    expect(resolveRef(state, 'person:constructor')).toBe('person:constructor');
    expect(resolveRef(state, 'tag:constructor')).toBeNull();
    expect(resolve(state, 'note:constructor')?.id).toBe('note:__proto__');
    expect(inbound(state).get('note:__proto__')).toEqual([
      { from: 'note:__proto__', rel: 'item.about', field: 'links.about' },
      { from: 'person:constructor', rel: 'person.org', field: 'org' },
    ]);
    expect(children(state, 'folder:__proto__').map((rec) => rec.id)).toEqual(['note:__proto__', 'person:constructor']);
    expect(folderByRole(state, 'constructor')?.id).toBe('folder:__proto__');
    expect(folderByRole(state, 'toString')).toBeUndefined();
    expect(uniqueSlug(state, 'note', '__proto__')).toBe('__proto__-2');
    expect(uniqueSlug(state, 'note', 'constructor')).toBe('constructor');
    expect(uniqueHandle(state, 'person', 'Constructor')).toBe('constructor-2');
    expect(lookup(state).titles.get('constructor')).toBe('note:__proto__');
  });
});
