import { beforeEach, describe, expect, it } from 'vitest';
import type { ItemRec } from '../../data/types';
import { CONTACT, openWindow, storeWithContact, type Window } from '../panel/editors.fixture';
import { addReminder, setRhythm, type TouchPorts } from './actions';
import { readRhythm, rhythmProperty } from './rhythm';

let win: Window;
let ports: TouchPorts;
const contact = () => win.state().recs.get(CONTACT) as ItemRec;

beforeEach(async () => {
  win = await openWindow(await storeWithContact());
  ports = { ws: win.ws, toast: () => undefined };
});

describe('the rhythm of a contact', () => {
  it('is set, changed and removed through one property; choosing the same rhythm writes nothing', async () => {
    expect(await setRhythm(ports, CONTACT, '1m')).toBe('');
    expect(readRhythm(contact())).toBe('1m');
    const stored = contact();
    expect(await setRhythm(ports, CONTACT, '1m')).toBe('');
    expect(contact()).toBe(stored);
    expect(await setRhythm(ports, CONTACT, '1y')).toBe('');
    expect(contact().body!.properties!.filter((p) => p.id === rhythmProperty(contact())!.id)).toHaveLength(1);
    expect(await setRhythm(ports, CONTACT, null)).toBe('');
    expect(rhythmProperty(contact())).toBeNull();
    await win.ws.undo();
    expect(readRhythm(contact())).toBe('1y');
  });

  it('is refused with the property rules\' message when the user already has a property of that name', async () => {
    const own = { id: 'mine', name: 'keep in touch', type: 'text', value: 'weekly' };
    expect((await win.ports.dispatch('notes.property.set', { id: CONTACT, key: 'mine', base: null, property: own })).ok).toBe(true);
    expect(await setRhythm(ports, CONTACT, '2w')).toBe('Give each property a unique name, up to 80 characters');
    expect(readRhythm(contact())).toBeNull();
  });
});

describe('a reminder from the contact', () => {
  it('is an ordinary reminder entry on the contact', async () => {
    expect(await addReminder(ports, CONTACT, { at: '2027-04-02T09:00:00', label: 'Birthday · Ana' })).toBe('');
    expect(contact().reminders).toMatchObject([{ at: '2027-04-02T09:00:00', label: 'Birthday · Ana' }]);
  });
});
