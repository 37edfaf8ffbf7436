// @vitest-environment happy-dom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { closeMenu, menu } from '../../core/overlays/menu';
import { closePicker, picker } from '../../core/overlays/pickers/store';
import { clock } from '../../data/clock';
import { NOW, person, Session, stateOf } from '../../data/ops/executor.fixture';
import { dispatch } from '../../data/pipeline';
import { appState, setState } from '../../data/state/app';
import type { Reminder } from '../../data/types';
import { actionGate } from './actionGate';
import RemindersSection from './RemindersSection';

vi.mock('../../data/pipeline', () => ({ dispatch: vi.fn() }));

const ANA = 'person:ana';
const ENTRIES: Reminder[] = [
  { key: 'c', at: '2026-03-14T10:00:00', label: 'Send the offer' },
  { key: 'a', at: '2026-03-10T15:00:00', label: 'Call Ana' },
  { key: 'b', at: '2026-03-11T09:00:00' },
];

let calls: [string, Record<string, unknown>][] = [];
const root = document.createElement('div');
document.body.append(root);

/** The record page as the section registry shows it: the section only while an entry is open. */
function Page() {
  const rec = appState.state.value.recs.get(ANA)!;
  const open = ((rec.reminders ?? []) as Reminder[]).some((r) => !r.handled);
  return (
    <article class="record-page">
      <h1 class="record-title">Ana</h1>
      {open && <RemindersSection record={ANA} />}
    </article>
  );
}

async function show(entries: Reminder[], width: number) {
  const session = new Session(stateOf([person(ANA, 'Ana', { reminders: entries })]));
  setState(session.state);
  vi.mocked(dispatch).mockImplementation((async (op: string, args: Record<string, unknown>) => {
    calls.push([op, args]);
    const result = session.run(op, args, clock.iso());
    setState(session.state);
    return result;
  }) as typeof dispatch);
  appState.width.value = width;
  await act(() => render(<Page />, root));
}

const rowOf = (key: string) => root.querySelector<HTMLElement>(`[data-reminder-key="${key}"]`)!;
const buttonIn = (row: HTMLElement, name: string) =>
  [...row.querySelectorAll('button')].find((b) => b.textContent === name || b.getAttribute('aria-label') === name)!;
const click = (element: HTMLElement) => act(() => element.click());
const openRowMenu = (key: string) => click(appState.phone.peek() ? rowOf(key).querySelector('button')! : buttonIn(rowOf(key), 'More'));
const menuLabels = () => menu.value!.items.map((item) => (item.separator ? '—' : item.label));
const choose = (label: string) => act(() => menu.peek()!.items.find((item) => item.label === label)!.run!());

beforeEach(() => {
  calls = [];
  clock.fix(NOW);
  appState.now.value = NOW;
});
afterEach(async () => {
  closeMenu(false);
  closePicker();
  await act(() => render(null, root));
  clock.live();
});

describe('the reminder rows', () => {
  it.each([
    ['wide', 1200, ['Call Ana Today 15:00', 'Reminder Tomorrow 09:00', 'Send the offer Sat 10:00']],
    ['phone', 400, ['Call Ana · Today 15:00. Actions', 'Reminder · Tomorrow 09:00. Actions', 'Send the offer · Sat 10:00. Actions']],
  ])('run by effective moment, %s layout labels', async (_layout, width, labels) => {
    await show(ENTRIES, width);
    const rows = [...root.querySelectorAll<HTMLElement>('.reminder-row')];
    const text = (row: HTMLElement) =>
      appState.phone.peek() ? row.querySelector('button')!.getAttribute('aria-label') : [...row.querySelectorAll('span')].map((s) => s.textContent).filter(Boolean).join(' ');
    expect([root.querySelector('.todo-count')?.textContent, rows.map(text)]).toEqual(['3', labels]);
  });

  it.each([
    ['wide: a "Done" button and "More" with the rest', 1200, ['Done', 'More'], ['Snooze…', '—', 'Remove']],
    ['phone: the whole row, its menu led by "Done"', 400, [], ['Done', 'Snooze…', '—', 'Remove']],
  ])('%s', async (_name, width, rowButtons, items) => {
    await show(ENTRIES, width);
    const row = rowOf('a');
    const named = [...row.querySelectorAll('button')].map((b) => b.getAttribute('aria-label') ?? b.textContent).filter((n) => !n?.endsWith('Actions'));
    await openRowMenu('a');
    expect([named, menu.value?.label, menuLabels()]).toEqual([rowButtons, 'Reminder', items]);
  });
});

describe('what the menu issues', () => {
  const viaMenu = (...path: string[]) => async () => {
    await openRowMenu('a');
    for (const label of path) await choose(label);
  };
  it.each([
    ['wide "Done"', 1200, async () => click(buttonIn(rowOf('a'), 'Done')), 'reminder.handle', { id: ANA, key: 'a', at: NOW }],
    ['phone "Done"', 400, viaMenu('Done'), 'reminder.handle', { id: ANA, key: 'a', at: NOW }],
    [
      '"Done" pressed a while after the row was drawn',
      1200,
      async () => {
        clock.fix('2026-03-10T09:45:00');
        await click(buttonIn(rowOf('a'), 'Done'));
      },
      'reminder.handle',
      { id: ANA, key: 'a', at: '2026-03-10T09:45:00' },
    ],
    ['"Remove"', 1200, viaMenu('Remove'), 'reminder.remove', { id: ANA, key: 'a' }],
    ['"Snooze…" › "Tomorrow 09:00"', 1200, viaMenu('Snooze…', 'Tomorrow 09:00'), 'reminder.snooze', { id: ANA, key: 'a', until: '2026-03-11T09:00:00' }],
    ['"Snooze…" › "Next week"', 400, viaMenu('Snooze…', 'Next week'), 'reminder.snooze', { id: ANA, key: 'a', until: '2026-03-16T09:00:00' }],
    [
      '"Snooze…" › "Pick…" › a day',
      1200,
      async () => {
        await viaMenu('Snooze…', 'Pick…')();
        expect(picker.value?.label).toBe('Snooze until');
        await act(() => picker.peek()!.onpick('2026-03-20'));
      },
      'reminder.snooze',
      { id: ANA, key: 'a', until: '2026-03-20T09:00:00' },
    ],
  ])('%s at %i px issues its operation', async (_name, width, perform, op, args) => {
    await show(ENTRIES, width);
    await perform();
    await vi.waitFor(() => expect(calls).toEqual([[op, args]]));
  });

  it('snoozing offers the short presets in a "Snooze" menu', async () => {
    await show(ENTRIES, 1200);
    await openRowMenu('a');
    await choose('Snooze…');
    expect([menu.value?.label, menuLabels()]).toEqual(['Snooze', ['Tomorrow 09:00', 'Next week', 'Pick…']]);
  });
});

describe('focus after Done or Remove', () => {
  const title = () => root.querySelector('h1');
  const addButton = () => root.querySelector<HTMLElement>('[data-reminder-add]');
  it.each([
    ['the next row\'s Done', 1200, ENTRIES, 'a', 'Done', () => buttonIn(rowOf('b'), 'Done')],
    ['the next row (phone)', 400, ENTRIES, 'a', 'Done', () => rowOf('b').querySelector('button')],
    ['"Add reminder" after the last row', 1200, ENTRIES, 'c', 'Remove', addButton],
    ['the page title when the section goes', 1200, [ENTRIES[1]!], 'a', 'Done', title],
  ] as const)('goes to %s', async (_name, width, entries, key, action, target) => {
    await show([...entries], width);
    if (action === 'Done' && width > 760) await click(buttonIn(rowOf(key), 'Done'));
    else {
      await openRowMenu(key);
      await choose(action);
    }
    await vi.waitFor(() => expect(calls).toHaveLength(1));
    await vi.waitFor(() => expect(document.activeElement).toBe(target()));
  });
});

describe('actions one at a time', () => {
  it('ignores a second Done within 500 ms after the first finished, not after', async () => {
    const start = Date.parse('2026-03-10T08:30:00Z');
    clock.fix(start);
    await show(ENTRIES, 1200);
    await click(buttonIn(rowOf('a'), 'Done'));
    // Finished once focus has moved on.
    await vi.waitFor(() => expect(document.activeElement).toBe(buttonIn(rowOf('b'), 'Done')));
    await click(buttonIn(rowOf('b'), 'Done'));
    clock.fix(start + 499);
    await click(buttonIn(rowOf('b'), 'Done'));
    expect(calls).toHaveLength(1);
    clock.fix(start + 500);
    await click(buttonIn(rowOf('b'), 'Done'));
    await vi.waitFor(() => expect(calls.map(([, args]) => args.key)).toEqual(['a', 'b']));
  });

  it('ignores an action while another still runs', async () => {
    const gate = actionGate(() => 0);
    let finish!: () => void;
    const first = gate(() => new Promise<void>((resolve) => (finish = resolve)));
    const second = await gate(async () => undefined);
    finish();
    expect([await first, second]).toEqual([true, false]);
  });
});
