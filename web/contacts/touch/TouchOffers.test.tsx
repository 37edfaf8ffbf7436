// @vitest-environment happy-dom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { prefs } from '../../core/workspace/data';
import { readDetails } from '../../data/contact/details';
import { detailsValue } from '../../data/ops/contacts';
import type { ContactDetails } from '../../data/types';
import { CONTACT, openWindow, storeWithContact, type Window } from '../panel/editors.fixture';
import { InteractionEditor } from '../panel/interactionEditor';
import type { TouchPorts } from './actions';
import { ASSIST_PREF } from './prefs';
import { TouchOffers } from './TouchOffers';

const TODAY = '2026-03-10';
let win: Window;
let editor: InteractionEditor;
let host: HTMLElement;
let toasts: { text: string; undo?: () => void }[];
let ports: TouchPorts;
/** Writes the offers started, to wait on. */
const pending: Promise<unknown>[] = [];

const details = (): ContactDetails => {
  const read = readDetails(win.state().recs.get(CONTACT)!);
  if (!read.ok) throw new Error(read.message);
  return read.details;
};

async function setDetails(fields: Partial<ContactDetails>): Promise<void> {
  const rec = win.state().recs.get(CONTACT)!;
  const outcome = await win.ports.dispatch('product.record.details', { id: CONTACT, base: detailsValue(rec), details: { ...details(), ...fields } });
  if (!outcome.ok) throw new Error(outcome.message);
}

const draw = () => act(() => render(<TouchOffers editor={editor} contactId={CONTACT} ports={ports} today={() => TODAY} />, host));
const buttons = () => [...host.querySelectorAll('button')].map((button) => button.textContent).filter((text) => text !== 'Not now');
const click = async (text: string) => {
  const button = [...host.querySelectorAll('button')].find((b) => b.textContent === text);
  if (!button) throw new Error(`no button ${text}; have ${buttons().join(', ')}`);
  await act(async () => {
    button.click();
    await Promise.all(pending.splice(0));
  });
  await draw();
};

async function logInteraction(date: string): Promise<void> {
  editor.set({ note: 'Called', date });
  await editor.save();
  await draw();
}

const FOLLOW_UPS = ['Follow up in 2 weeks', 'Follow up in 1 month', 'Follow up in 3 months'];

beforeEach(async () => {
  win = await openWindow(await storeWithContact());
  editor = new InteractionEditor(CONTACT, win.ports, win.registry, () => TODAY);
  toasts = [];
  const ws = win.ws;
  ports = {
    ws: {
      state: () => ws.state(),
      undo: (txId) => ws.undo(txId),
      dispatch: (op, args, options) => {
        const write = ws.dispatch(op, args, options);
        pending.push(write);
        return write;
      },
    },
    toast: (text, options) => void toasts.push({ text, ...(options?.undo ? { undo: options.undo } : {}) }),
  };
  host = document.createElement('div');
  document.body.append(host);
  await draw();
});

afterEach(() => {
  render(null, host);
  host.remove();
  prefs.value = {};
});

describe('offers after an interaction is saved', () => {
  it.each<[string, Partial<ContactDetails>, string, string[]]>([
    ['later than Last in touch', { lastContact: '2026-02-10' }, TODAY, [`Set Last in touch to ${TODAY}`, ...FOLLOW_UPS]],
    ['with Last in touch empty', {}, '2026-01-05', ['Set Last in touch to 2026-01-05', ...FOLLOW_UPS]],
    ['on the Last in touch day', { lastContact: TODAY }, TODAY, []],
    ['before Last in touch', { lastContact: TODAY }, '2026-03-01', []],
    ['with a follow-up planned ahead', { lastContact: '2026-02-10', followUp: '2026-04-01' }, TODAY, [`Set Last in touch to ${TODAY}`]],
    ['with a follow-up that has come', { lastContact: '2026-02-10', followUp: TODAY }, TODAY, [`Set Last in touch to ${TODAY}`, ...FOLLOW_UPS]],
  ])('%s', async (_name, fields, date, expected) => {
    await setDetails(fields);
    const before = detailsValue(win.state().recs.get(CONTACT)!);
    expect(buttons()).toEqual([]);
    await logInteraction(date);
    expect(buttons()).toEqual(expected);
    // Offering changes nothing.
    expect(detailsValue(win.state().recs.get(CONTACT)!)).toBe(before);
  });

  it('sets Last in touch in one undoable change; Undo brings the offer back', async () => {
    await setDetails({ lastContact: '2026-02-10' });
    await logInteraction(TODAY);
    await click(`Set Last in touch to ${TODAY}`);
    expect(details()).toMatchObject({ lastContact: TODAY, followUp: '' });
    expect(buttons()).toEqual(FOLLOW_UPS);
    expect(toasts.map((t) => t.text)).toEqual([`Last in touch set to ${TODAY}`]);

    toasts[0]!.undo!();
    await vi.waitFor(() => expect(details().lastContact).toBe('2026-02-10'));
    await draw();
    expect(buttons()).toEqual([`Set Last in touch to ${TODAY}`, ...FOLLOW_UPS]);

    await click(`Set Last in touch to ${TODAY}`);
    expect(details().lastContact).toBe(TODAY);
  });

  it('plans a follow-up a month ahead and stops offering follow-ups', async () => {
    await setDetails({ lastContact: '2026-02-10', email: 'kept@example.com' });
    await logInteraction(TODAY);
    await click('Follow up in 1 month');
    expect(details()).toMatchObject({ followUp: '2026-04-10', lastContact: '2026-02-10', email: 'kept@example.com' });
    expect(buttons()).toEqual([`Set Last in touch to ${TODAY}`]);
  });

  it('offers nothing with the assistance turned off, or once dismissed', async () => {
    prefs.value = { [ASSIST_PREF]: false };
    await logInteraction(TODAY);
    expect(host.innerHTML).toBe('');
    prefs.value = {};
    await draw();
    expect(buttons()).toContain(`Set Last in touch to ${TODAY}`);
    await act(() => host.querySelector<HTMLButtonElement>('[aria-label="Dismiss suggestions"]')!.click());
    expect(host.innerHTML).toBe('');
  });

  it('shows a refusal and changes nothing when the details changed meanwhile in a way the write cannot take', async () => {
    await logInteraction(TODAY);
    const refused = 'These details changed in another window. Your draft is still here.';
    ports = { ...ports, ws: { ...ports.ws, dispatch: async (_op, _args, options) => (options?.onError?.({ message: refused } as never), undefined) } };
    await draw();
    await click(`Set Last in touch to ${TODAY}`);
    expect(host.querySelector('[role="alert"]')?.textContent).toBe(refused);
    expect(details().lastContact).toBe('');
  });
});
