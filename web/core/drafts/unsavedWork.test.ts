import { describe, expect, it } from 'vitest';
import type { FlushStep } from '../../data';
import { DraftSaveError, UnsavedWork } from './unsavedWork';

function setup() {
  const steps: FlushStep[] = [];
  const registry = new UnsavedWork((step) => {
    steps.push(step);
    return () => steps.splice(steps.indexOf(step), 1);
  });
  const flush = async () => {
    for (const step of [...steps]) await step();
  };
  return { registry, steps, flush };
}

function draft(title: string, fail?: string) {
  const state = { text: '', saved: '', saves: 0 };
  return {
    state,
    work: {
      title,
      dirty: () => state.text !== state.saved,
      save: async () => {
        state.saves++;
        if (fail) throw new Error(fail);
        state.saved = state.text;
      },
      discard: () => (state.text = state.saved),
    },
  };
}

describe('unsaved work', () => {
  it('saves drafts in registration order on flush and stops at the first failure, keeping its message', async () => {
    const { registry, flush } = setup();
    const first = draft('First', 'These details changed in another window. Your draft is still here.');
    const second = draft('Second');
    const a = registry.register(first.work);
    registry.register(second.work);
    first.state.text = 'x';
    second.state.text = 'y';
    await expect(flush()).rejects.toBeInstanceOf(DraftSaveError);
    expect(second.state.saves).toBe(0);
    expect(registry.get(a.id)?.error).toBe('These details changed in another window. Your draft is still here.');
  });

  it.each([
    ['a clean draft leaves at once', '', []],
    ['a dirty draft waits for recovery', 'typed', ['Draft']],
  ])('on detach, %s', (_name, text, recoverable) => {
    const { registry, steps } = setup();
    const one = draft('Draft');
    const handle = registry.register(one.work);
    one.state.text = text;
    handle.detach();
    expect(registry.recoverable.value.map((entry) => entry.title)).toEqual(recoverable);
    expect(steps).toHaveLength(recoverable.length);
  });

  it('drops a detached entry once it is saved or discarded, and leaves the flush list with it', async () => {
    const { registry, steps } = setup();
    const saved = draft('Saved');
    const dropped = draft('Dropped');
    const s = registry.register(saved.work);
    const d = registry.register(dropped.work);
    saved.state.text = 'a';
    dropped.state.text = 'b';
    s.detach();
    d.detach();
    await registry.save(s.id);
    registry.discard(d.id);
    expect(registry.entries.value).toEqual([]);
    expect(steps).toEqual([]);
    expect(dropped.state.text).toBe('');
    expect(saved.state.saved).toBe('a');
  });
});
