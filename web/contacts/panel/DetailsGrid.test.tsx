// @vitest-environment happy-dom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { describe, expect, it } from 'vitest';
import { detailsProperty, emptyDetails } from '../../data/contact/details';
import { buildState } from '../../data/state/workspace';
import type { Rec } from '../../data/types';
import type { EditorPorts } from '../ports';
import { DetailsEditor } from './detailsEditor';
import { DetailsGrid } from './DetailsGrid';

const ana = {
  id: 'note:ana', type: 'item', slug: 'ana', title: 'Ana', aliases: [], archived: null,
  created: '2026-01-01T00:00:00', createdBy: 'manual', updated: '2026-01-01T00:00:00', updatedBy: 'manual',
  body: { folder: 'folder:notes-inbox', properties: [detailsProperty({ ...emptyDetails(), birthday: '1990-04-02' })] },
} as unknown as Rec;

describe('a date field typed half-way', () => {
  it('leaves the draft and the stored date alone, and leaving the field sends nothing', async () => {
    const calls: unknown[] = [];
    const state = buildState([ana], [], 1);
    const ports: EditorPorts = { dispatch: async (op, args) => (calls.push([op, args]), { ok: true }), state: () => state };
    const editor = new DetailsEditor('note:ana', ports);
    const host = document.createElement('div');
    document.body.append(host);
    await act(() => render(<DetailsGrid editor={editor} idPrefix="t" />, host));
    const input = host.querySelector<HTMLInputElement>('#t-birthday')!;
    expect(input.value).toBe('1990-04-02');

    // What a browser reports while a day is half-typed: no value, bad input.
    Object.defineProperty(input, 'validity', { configurable: true, value: { badInput: true } });
    input.value = '';
    await act(() => void input.dispatchEvent(new Event('input', { bubbles: true })));
    expect(editor.draft.value.birthday).toBe('1990-04-02');
    await act(() => void input.dispatchEvent(new FocusEvent('blur')));
    await editor.settled();
    expect(calls).toEqual([]);
    expect(input.value).toBe('1990-04-02');

    // Cleared on purpose (no bad input), the date is saved empty.
    Object.defineProperty(input, 'validity', { configurable: true, value: { badInput: false } });
    input.value = '';
    await act(() => void input.dispatchEvent(new Event('input', { bubbles: true })));
    await act(() => void input.dispatchEvent(new FocusEvent('blur')));
    await editor.settled();
    expect(calls).toMatchObject([['product.record.details', { details: { birthday: '' }, base: (ana as { body: { properties: { value: string }[] } }).body.properties[0]!.value }]]);
    render(null, host);
  });
});
