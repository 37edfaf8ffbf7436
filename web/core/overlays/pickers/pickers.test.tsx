// @vitest-environment happy-dom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { clock } from '../../../data/clock';
import { layers } from '../layers';
import PickerHost from './PickerHost';
import { closePicker, openPicker, pickerData, type PickerData } from './store';

let host: HTMLElement;
const original = pickerData.current;

beforeEach(() => {
  clock.fix('2026-03-12T10:00:00');
  host = document.createElement('div');
  document.body.append(host);
  render(<PickerHost />, host);
});

afterEach(() => {
  act(() => closePicker());
  render(null, host);
  host.remove();
  clock.live();
  pickerData.current = original;
  layers.value = [];
});

async function type(text: string) {
  const input = host.querySelector('input')!;
  await act(() => {
    input.value = text;
    input.dispatchEvent(new Event('input', { bubbles: true }));
  });
}

const rows = () => [...host.querySelectorAll('[role=option]')].map((r) => r.textContent);

describe('date picker', () => {
  it.each([
    ['31. 2.', 'Not a date'],
    ['+7d', 'Thursday, 19 March 2026'],
  ])('%j reads as %j', async (text, feedback) => {
    await act(() => openPicker({ kind: 'date', onpick: () => undefined }));
    await type(text);
    expect(host.querySelector('.picker-feedback')?.textContent).toBe(feedback);
  });

  it('Enter picks the parsed day and closes', async () => {
    const onpick = vi.fn();
    await act(() => openPicker({ kind: 'date', onpick }));
    await type('+1d');
    await act(() => void host.querySelector('input')!.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true })));
    expect(onpick).toHaveBeenCalledWith('2026-03-13');
    expect(host.querySelector('.picker')).toBeNull();
  });

  it('shows 42 days from the Monday before the first of the month', async () => {
    await act(() => openPicker({ kind: 'date', value: '2026-03-12', onpick: () => undefined }));
    const days = [...host.querySelectorAll('.day-grid .day')];
    expect(days).toHaveLength(42);
    expect(days[0]!.textContent).toBe('23');
    expect(host.querySelector('.day.chosen')?.textContent).toBe('12');
  });
});

describe('record picker', () => {
  it('lists the selected records first, then up to five recent ones', async () => {
    pickerData.current = {
      ...original,
      recent: () => ['a', 'b', 'c', 'd', 'e', 'f'].map((id) => ({ id, title: id.toUpperCase(), type: 'person' })),
      title: (id: string) => id.toUpperCase(),
    } as PickerData;
    await act(() => openPicker({ kind: 'relation', to: ['person'], many: true, selected: ['x', 'y'], onpick: () => undefined }));
    expect(rows()).toEqual(['Y', 'X', 'A', 'B', 'C', 'D', 'E']);
  });
});

describe('option picker', () => {
  it('filters, offers creation for new text and clearing when a value is set', async () => {
    const oncreate = vi.fn();
    const options = ['Family', 'Friends', 'Work', 'Club', 'School', 'Neighbours', 'Čebelarji'];
    await act(() => openPicker({ kind: 'group', options, value: 'Work', allowClear: true, oncreate, onpick: () => undefined }));
    expect(rows()).toHaveLength(8);
    await type('ceb');
    expect(rows()).toEqual(['Čebelarji', 'Create ‘ceb’', 'Clear']);
    await type('Choir');
    await act(() => void host.querySelector('input')!.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true })));
    expect(oncreate).toHaveBeenCalledWith('Choir');
  });
});
