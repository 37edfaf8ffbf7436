// @vitest-environment happy-dom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { NoteProperty } from '../../data/types';
import { PropertyForm } from './PropertyForm';
import { send } from './send';

vi.mock('./send', () => ({ send: vi.fn() }));
const sent = vi.mocked(send);

let host: HTMLElement;
let done: ReturnType<typeof vi.fn<() => void>>;

function show(property: NoteProperty | null = null, others: NoteProperty[] = []): void {
  host = document.createElement('div');
  document.body.append(host);
  done = vi.fn<() => void>();
  act(() => render(<PropertyForm note="note:ana" property={property} others={others} idPrefix="p" done={done} />, host));
}

const field = (label: string) => {
  const id = [...host.querySelectorAll('label')].find((l) => l.textContent === label)!.htmlFor;
  return host.querySelector<HTMLInputElement & HTMLSelectElement>(`#${id}`)!;
};

function type(element: HTMLInputElement | HTMLSelectElement, value: string): void {
  element.value = value;
  element.dispatchEvent(new Event(element.tagName === 'SELECT' ? 'change' : 'input', { bubbles: true }));
}

async function save(): Promise<void> {
  await act(async () => {
    host.querySelector('form')!.dispatchEvent(new Event('submit', { bubbles: true, cancelable: true }));
  });
}

/** The refusal shown under a field, found the way assistive technology finds it. */
const refusalOf = (element: HTMLElement) => host.querySelector(`#${element.getAttribute('aria-describedby')}`)?.textContent ?? null;

beforeEach(() => sent.mockReset());
afterEach(() => {
  render(null, host);
  document.body.innerHTML = '';
});

describe('a property value of the wrong type', () => {
  it.each([
    ['Number', 'twelve'],
    ['Number', '1e999'],
    ['Date', '2024-02-30'],
    ['Date', '30.2.2024'],
    ['Text', 'x'.repeat(4001)],
  ])('a %s given %j is refused under the value, the typed text kept, nothing sent', async (label, typed) => {
    show();
    act(() => {
      type(field('Property name'), 'Size');
      type(field('Property type'), label.toLowerCase());
    });
    act(() => type(field('Property value'), typed));
    await save();
    const value = field('Property value');
    expect(refusalOf(value)).toBe('Enter a valid property value');
    expect(value.getAttribute('aria-invalid')).toBe('true');
    expect(value.value).toBe(typed);
    expect(sent).not.toHaveBeenCalled();
    expect(done).not.toHaveBeenCalled();
  });
});

describe('saving', () => {
  it('sends the typed value with the property as first seen', async () => {
    const old: NoteProperty = { id: 'k1', name: 'Size', type: 'number', value: 3 };
    sent.mockResolvedValue({ ok: true, result: {} as never });
    show(old);
    act(() => type(field('Property value'), ' 4,5 '));
    await save();
    expect(sent).toHaveBeenCalledWith(
      'notes.property.set',
      { id: 'note:ana', key: 'k1', base: old, property: { id: 'k1', name: 'Size', type: 'number', value: 4.5 } },
      expect.any(String),
    );
    expect(done).toHaveBeenCalled();
  });

  it.each([
    ['a name used by another property, any case', 'TAGS', 'Give each property a unique name, up to 80 characters'],
    ['a blank name', '   ', 'Give each property a unique name, up to 80 characters'],
  ])('refuses %s under the name', async (_, name, message) => {
    show(null, [{ id: 't', name: 'Tags', type: 'text', value: 'a' }]);
    act(() => type(field('Property name'), name));
    await save();
    expect(refusalOf(field('Property name'))).toBe(message);
    expect(field('Property name').value).toBe(name);
    expect(sent).not.toHaveBeenCalled();
  });

  it.each([
    ['Enter a valid property value', 'Property value'],
    ['Give each property a unique name, up to 80 characters', 'Property name'],
  ])('shows the operation\'s %j under its field', async (message, label) => {
    sent.mockResolvedValue({ ok: false, message });
    show();
    act(() => {
      type(field('Property name'), 'Met');
      type(field('Property value'), 'at the market');
    });
    await save();
    expect(refusalOf(field(label))).toBe(message);
    expect(done).not.toHaveBeenCalled();
  });

  it('keeps the draft when another window changed the property', async () => {
    const conflict = 'This property changed in another window. Your draft is still here.';
    sent.mockResolvedValue({ ok: false, message: conflict });
    show({ id: 'k1', name: 'Met', type: 'text', value: 'old' });
    act(() => type(field('Property value'), 'new'));
    await save();
    expect(host.querySelector('[role="alert"]')?.textContent).toBe(conflict);
    expect(field('Property value').value).toBe('new');
    expect(done).not.toHaveBeenCalled();
  });
});
