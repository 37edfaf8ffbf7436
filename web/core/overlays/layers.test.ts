import { afterEach, describe, expect, it, vi } from 'vitest';
import { closeTop, layers, RANK, registerLayer } from './layers';

afterEach(() => {
  layers.value = [];
});

describe('layer stack', () => {
  it('Escape closes the highest rank first, then the most recent of equal rank', () => {
    const closed: string[] = [];
    const open = (name: string, rank: number) => {
      const release = registerLayer(() => {
        closed.push(name);
        release();
      }, rank);
    };
    open('sheet', RANK.sheet);
    open('menu', RANK.menu);
    open('dialog', RANK.dialog);
    open('second sheet', RANK.sheet);
    while (closeTop());
    expect(closed).toEqual(['menu', 'dialog', 'second sheet', 'sheet']);
  });

  it('a released layer is never closed, and closeTop says when nothing was open', () => {
    const close = vi.fn();
    const release = registerLayer(close, RANK.menu);
    release();
    expect(closeTop()).toBe(false);
    expect(close).not.toHaveBeenCalled();
  });

  it('layer ids run on', () => {
    registerLayer(() => undefined, RANK.banner);
    registerLayer(() => undefined, RANK.banner);
    const [a, b] = layers.value;
    expect(Number(b!.id.slice(1))).toBe(Number(a!.id.slice(1)) + 1);
    expect(a!.id).toMatch(/^l\d+$/);
  });
});
