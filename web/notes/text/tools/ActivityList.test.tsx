// @vitest-environment happy-dom
import { render } from 'preact';
import { afterEach, describe, expect, it } from 'vitest';
import { clock } from '../../../data/clock';
import { appState } from '../../../data/state/app';
import type { ActivityEntry } from '../../../data/types';
import { ActivityList } from './ActivityList';

const entry = (subject: string, minute: number, actor = 'tovik@mac', text = 'Edited Ana'): ActivityEntry => ({
  verb: 'edited', subject, text, tx: `tx-${subject}-${minute}`, at: `2026-03-12T10:${String(minute).padStart(2, '0')}:00`, actor,
});

afterEach(() => {
  clock.live();
  appState.activity.value = [];
});

function show(ids: string[]) {
  const root = document.createElement('div');
  render(<ActivityList ids={ids} />, root);
  return root;
}

describe('activity list', () => {
  it('keeps the newest ten entries of the record and its alias ids, newest first, and expands to rows', async () => {
    clock.fix('2026-03-12T12:00:00');
    appState.activity.value = [
      ...Array.from({ length: 11 }, (_, n) => entry(n % 2 ? 'person:a' : 'person:old-a', n)),
      entry('person:b', 40),
      entry('person:a', 30, 'import', 'Imported Ana'),
    ];
    const root = show(['person:a', 'person:old-a']);
    const line = root.querySelector('button')!;
    expect(line.textContent).toBe('Activity · 10 · last by import today 10:30');
    expect(line.getAttribute('aria-expanded')).toBe('false');
    line.click();
    await Promise.resolve();
    await new Promise((done) => setTimeout(done));
    const rows = [...root.querySelectorAll('li')];
    expect(rows).toHaveLength(10);
    expect(rows[0]!.textContent).toBe('import imported Anatoday 10:30');
    expect(rows[0]!.querySelector('.activity-dot')).not.toBeNull();
    expect(rows[1]!.querySelector('.activity-what')!.textContent).toBe('you edited Ana');
    expect(rows[1]!.querySelector('.activity-initials')).not.toBeNull();
    expect(root.querySelector('button')!.getAttribute('aria-expanded')).toBe('true');
  });

  it('shows nothing for a record without activity', () => {
    appState.activity.value = [entry('person:b', 1)];
    expect(show(['person:a']).innerHTML).toBe('');
  });
});
