import { describe, expect, it } from 'vitest';
import { SelectionModel, type SelectionInput } from './selectionModel';
import { ViewMemory } from './viewMemory';

function input(keys: Partial<SelectionInput> = {}): SelectionInput & { stopped: boolean } {
  const event = {
    ctrlKey: false,
    metaKey: false,
    shiftKey: false,
    altKey: false,
    stopped: false,
    preventDefault() {},
    stopPropagation() {
      event.stopped = true;
    },
    ...keys,
  };
  return event;
}

function model(ids = ['a', 'b', 'c', 'd', 'e']) {
  const selection = new SelectionModel();
  selection.setVisible(ids);
  return selection;
}

describe('SelectionModel', () => {
  it('selects the range between a plain toggle and a shift-click, and adds a range with ctrl+shift', () => {
    const selection = model();
    selection.toggle('b');
    expect(selection.click(input({ shiftKey: true }), 'd')).toBe(true);
    expect(selection.selected.value).toEqual(['b', 'c', 'd']);

    selection.clear();
    selection.toggle('a');
    selection.toggle('e');
    selection.click(input({ shiftKey: true, ctrlKey: true }), 'c');
    expect(selection.selected.value).toEqual(['a', 'c', 'd', 'e']);
  });

  it('leaves plain clicks to the caller and ignores ids that are not visible', () => {
    const selection = model();
    const plain = input();
    expect(selection.click(plain, 'a')).toBe(false);
    expect(plain.stopped).toBe(false);
    selection.toggle('zz');
    selection.range('zz');
    expect(selection.selected.value).toEqual([]);
  });

  it('drops selected ids and the anchor that stop being visible', () => {
    const selection = model();
    selection.toggle('b');
    selection.toggle('d');
    selection.setVisible(['a', 'b', 'c']);
    expect(selection.selected.value).toEqual(['b']);
    selection.setVisible(['a', 'c']);
    expect(selection.anchor).toBeNull();
    // Without a visible anchor, a range starts at the clicked id.
    selection.range('c');
    expect(selection.selected.value).toEqual(['c']);
  });

  it.each([
    ['Escape clears', { key: 'Escape' }, 'b', []],
    ['Ctrl+A selects all visible', { key: 'a', ctrlKey: true }, null, ['a', 'b', 'c', 'd', 'e']],
    ['Space toggles the item', { key: ' ' }, 'a', ['a', 'b']],
    ['Shift+Space selects a range from the anchor', { key: ' ', shiftKey: true }, 'e', ['b', 'c', 'd', 'e']],
  ])('key: %s', (_name, keys, id, expected) => {
    const selection = model();
    selection.toggle('b');
    const event = input(keys);
    expect(selection.key(event, id)).toBe(true);
    expect(event.stopped).toBe(true);
    expect(selection.selected.value).toEqual(expected);
  });

  it('reports other keys, and Escape without a selection, as not handled', () => {
    const selection = model();
    expect(selection.key(input({ key: 'Escape' }), 'a')).toBe(false);
    expect(selection.key(input({ key: 'x' }), 'a')).toBe(false);
  });

  it('moves focus to the selection bar on Alt+Enter only with a selection', () => {
    let focused = 0;
    const selection = new SelectionModel(() => focused++);
    selection.setVisible(['a']);
    expect(selection.key(input({ key: 'Enter', altKey: true }), 'a')).toBe(false);
    selection.toggle('a');
    expect(selection.key(input({ key: 'Enter', altKey: true }), 'a')).toBe(true);
    expect(focused).toBe(1);
  });
});

describe('ViewMemory', () => {
  it('keeps the 20 most recently closed views and hands each back once', () => {
    const memory = new ViewMemory<number>();
    for (let i = 0; i < 21; i++) memory.remember(`k${i}`, i);
    expect(memory.size).toBe(20);
    expect(memory.take('k0')).toBeUndefined();
    expect(memory.take('k20')).toBe(20);
    expect(memory.take('k20')).toBeUndefined();
  });

  it('counts a re-remembered key as the newest', () => {
    const memory = new ViewMemory<number>();
    for (let i = 0; i < 20; i++) memory.remember(`k${i}`, i);
    memory.remember('k0', 100);
    memory.remember('k20', 20);
    expect(memory.take('k0')).toBe(100);
    expect(memory.take('k1')).toBeUndefined();
  });
});
