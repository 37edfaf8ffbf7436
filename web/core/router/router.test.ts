import { describe, expect, it } from 'vitest';
import { Router, type RouterWindow } from './router';

/** A browser history in miniature: entries with states, a cursor, and popstate on back/forward. */
class FakeWindow implements RouterWindow {
  entries: { url: string; state: unknown }[];
  at = 0;
  listeners = new Map<string, Set<(event: Event) => void>>();
  location = { hash: '' };
  constructor(hash = '', state: unknown = null) {
    this.entries = [{ url: hash, state }];
    this.location.hash = hash;
  }
  history = {
    get state() {
      return win().entries[win().at]!.state;
    },
    pushState: (state: unknown, _u: string, url?: string) => {
      this.entries.splice(this.at + 1, Infinity, { url: url ?? this.location.hash, state });
      this.at += 1;
      this.location.hash = url ?? this.location.hash;
    },
    replaceState: (state: unknown, _u: string, url?: string) => {
      this.entries[this.at] = { url: url ?? this.location.hash, state };
      this.location.hash = url ?? this.location.hash;
    },
    back: () => this.move(-1),
    forward: () => this.move(1),
  };
  move(step: number) {
    const next = this.at + step;
    if (next < 0 || next >= this.entries.length) return;
    this.at = next;
    this.location.hash = this.entries[next]!.url;
    const event = new Event('popstate') as Event & { state: unknown };
    Object.defineProperty(event, 'state', { value: this.entries[next]!.state });
    this.listeners.get('popstate')?.forEach((fn) => fn(event));
  }
  addEventListener(type: string, fn: (event: Event) => void) {
    if (!this.listeners.has(type)) this.listeners.set(type, new Set());
    this.listeners.get(type)!.add(fn);
  }
  removeEventListener(type: string, fn: (event: Event) => void) {
    this.listeners.get(type)?.delete(fn);
  }
}
let current: FakeWindow;
const win = () => current;

function setup(hash = '', state: unknown = null) {
  current = new FakeWindow(hash, state);
  const router = new Router(current);
  router.start();
  return { router, win: current };
}

const flags = (router: Router) => [router.canBack.value, router.canForward.value];

describe('router history', () => {
  it('a → b → back → forward keeps the buttons right', () => {
    const { router, win } = setup('#/notes');
    expect(win.entries[0]!.state).toEqual({ zumo: 0 });
    router.go('#/a');
    router.go('b');
    expect(flags(router)).toEqual([true, false]);
    router.back();
    expect(router.hash.value).toBe('#/a');
    expect(flags(router)).toEqual([true, true]);
    router.forward();
    expect(router.hash.value).toBe('#b');
    expect(flags(router)).toEqual([true, false]);
  });

  it('go to the current hash adds nothing, with replace it rewrites the entry', () => {
    const { router, win } = setup('#/a');
    router.go('#/a');
    expect(win.entries).toHaveLength(1);
    router.go('#/b', { replace: true });
    expect(win.entries).toEqual([{ url: '#/b', state: { zumo: 0 } }]);
    expect(flags(router)).toEqual([false, false]);
  });

  it('after a reload the adopted index allows back, and forward only after going back', () => {
    const { router, win } = setup('#/a');
    router.go('#/b');
    router.go('#/c');
    // The reload: a new router on the same history entry.
    const reloaded = new Router(win);
    reloaded.start();
    expect(flags(reloaded)).toEqual([true, false]);
    expect(reloaded.hash.value).toBe('#/c');
    reloaded.back();
    expect(flags(reloaded)).toEqual([true, true]);
    void router;
  });

  it('an entry made outside the router is numbered on popstate and on hashchange', () => {
    const { router, win } = setup('#/a');
    win.entries.push({ url: '#/typed', state: null });
    win.move(1);
    expect(win.entries[1]!.state).toEqual({ zumo: 1 });
    expect(flags(router)).toEqual([true, false]);
    win.location.hash = '#/other';
    win.listeners.get('hashchange')?.forEach((fn) => fn(new Event('hashchange')));
    expect(router.hash.value).toBe('#/other');
    expect(win.entries[1]!.state).toEqual({ zumo: 2 });
  });

  it('setQuery sets and removes parameters and drops an empty "?"', () => {
    const { router } = setup('#/notes/ann');
    router.setQuery({ sheet: 'todo/id=x;new=1' });
    expect(router.loc.value.query.get('sheet')).toBe('todo/id=x;new=1');
    expect(router.canBack.value).toBe(true);
    router.setQuery({ sheet: null }, { replace: true });
    expect(router.hash.value).toBe('#/notes/ann');
  });

  it('a refused history call falls back to the location hash', () => {
    const { router, win } = setup('#/a');
    win.history.pushState = () => {
      throw new Error('refused');
    };
    router.go('#/b');
    expect(win.location.hash).toBe('#/b');
    expect(router.hash.value).toBe('#/b');
  });

  it('a state without a whole-number index is not adopted', () => {
    const { win } = setup('#/a', { zumo: 'x' });
    expect(win.entries[0]!.state).toEqual({ zumo: 0 });
  });
});
