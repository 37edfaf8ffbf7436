import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { dismissToast, pauseToast, resetToasts, resumeToast, shortText, toast, toasts } from './toasts';

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  resetToasts();
  vi.useRealTimers();
});

const texts = () => toasts.value.map((t) => t.text);

describe('toasts', () => {
  it('the fourth pushes out the first, and each leaves after 6,000 ms', () => {
    for (const text of ['a', 'b', 'c']) toast(text);
    vi.advanceTimersByTime(1000);
    toast('d');
    expect(texts()).toEqual(['b', 'c', 'd']);
    vi.advanceTimersByTime(4999);
    expect(texts()).toEqual(['b', 'c', 'd']);
    vi.advanceTimersByTime(1);
    expect(texts()).toEqual(['d']);
  });

  it('a hovered toast stays, and leaves no sooner than 800 ms after the pointer leaves', () => {
    const id = toast('kept');
    vi.advanceTimersByTime(5900);
    pauseToast(id);
    vi.advanceTimersByTime(10_000);
    expect(texts()).toEqual(['kept']);
    resumeToast(id);
    vi.advanceTimersByTime(799);
    expect(texts()).toEqual(['kept']);
    vi.advanceTimersByTime(1);
    expect(texts()).toEqual([]);
  });

  it('keeps the name only when the text holds it, and a dismissed toast is gone at once', () => {
    const id = toast('Moved Ann to Friends', { name: 'Ann' });
    toast('Saved', { name: 'Ann' });
    expect(toasts.value.map((t) => t.name)).toEqual(['Ann', undefined]);
    dismissToast(id);
    expect(texts()).toEqual(['Saved']);
  });
});

describe('shortText', () => {
  it.each([
    ['  Ann \n  Novak ', 32, 'Ann Novak'],
    ['abcdef', 4, 'abc…'],
    ['ab  cdef', 4, 'ab…'],
    ['😀😀😀😀😀', 3, '😀😀…'],
    ['abcd', 4, 'abcd'],
  ])('%j cut at %d is %j', (text, max, short) => {
    expect(shortText(text, max)).toBe(short);
  });
});
