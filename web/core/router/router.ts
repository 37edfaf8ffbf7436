/** The hash router: the only way views change the location; it keeps its own history index. */
import { computed, signal, type ReadonlySignal } from '@preact/signals';
import { routes } from '../../data/model/routes';
import { parseHash, type Location, type Route } from './route';

export interface GoOptions {
  replace?: boolean;
  keepScroll?: boolean;
}

export interface RouterWindow {
  location: { hash: string };
  history: {
    state: unknown;
    pushState(state: unknown, unused: string, url?: string): void;
    replaceState(state: unknown, unused: string, url?: string): void;
    back(): void;
    forward(): void;
  };
  addEventListener(type: string, listener: (event: Event) => void): void;
  removeEventListener(type: string, listener: (event: Event) => void): void;
  document?: Document;
}

const HOME = routes.home();

function indexOf(state: unknown): number | undefined {
  if (state && typeof state === 'object' && Object.hasOwn(state, 'zumo')) {
    const value = (state as { zumo: unknown }).zumo;
    if (typeof value === 'number' && Number.isInteger(value) && value >= 0) return value;
  }
  return undefined;
}

function withHash(target: string): string {
  return target.startsWith('#') ? target : `#${target}`;
}

export class Router {
  readonly hash = signal(HOME);
  readonly canBack = signal(false);
  readonly canForward = signal(false);
  readonly today = signal('1970-01-01');
  readonly phone = signal(false);
  readonly calendarView = signal<string | undefined>(undefined);
  readonly loc: ReadonlySignal<Location>;
  /** Scroll positions by the path being left; kept for views that want them. */
  readonly scrolls = new Map<string, Map<string, number>>();
  private current = 0;
  private highest = 0;

  constructor(private readonly win: RouterWindow) {
    this.hash.value = win.location.hash || HOME;
    this.loc = computed(() =>
      parseHash(this.hash.value, { today: this.today.value, phone: this.phone.value, calendarView: this.calendarView.value }),
    );
  }

  get route(): Route {
    return this.loc.value.route;
  }

  private windowHash(): string {
    return this.win.location.hash || HOME;
  }

  private recompute(): void {
    this.canBack.value = this.current > 0;
    this.canForward.value = this.current < this.highest;
  }

  private rememberScroll(): void {
    const doc = this.win.document;
    if (!doc) return;
    const positions = new Map<string, number>();
    const main = doc.getElementById('main');
    if (main) positions.set('main', main.scrollTop);
    doc.querySelectorAll<HTMLElement>('[data-scroll-key]').forEach((el) => {
      positions.set(el.dataset.scrollKey ?? '', el.scrollTop);
    });
    this.scrolls.set(this.loc.peek().path, positions);
  }

  go(target: string, options: GoOptions = {}): void {
    const hash = withHash(target);
    if (hash === this.hash.peek() && !options.replace) return;
    if (!options.keepScroll) this.rememberScroll();
    try {
      if (options.replace) this.win.history.replaceState({ zumo: this.current }, '', hash);
      else {
        this.win.history.pushState({ zumo: this.current + 1 }, '', hash);
        this.current += 1;
        this.highest = this.current;
      }
    } catch {
      if (!options.replace) {
        this.current += 1;
        this.highest = this.current;
      }
      this.win.location.hash = hash;
    }
    this.hash.value = hash;
    this.recompute();
  }

  back(): void {
    try {
      this.win.history.back();
    } catch {
      // The platform may refuse; staying put is the answer.
    }
  }

  forward(): void {
    try {
      this.win.history.forward();
    } catch {
      // As for back().
    }
  }

  /** Changes query parameters of the current location; null or "" removes one. */
  setQuery(changes: Record<string, string | null | undefined>, options: { replace?: boolean } = {}): void {
    const loc = this.loc.peek();
    const query = new URLSearchParams(loc.query);
    for (const [name, value] of Object.entries(changes)) {
      if (value === null || value === undefined || value === '') query.delete(name);
      else query.set(name, value);
    }
    const text = query.toString();
    this.go(`#${loc.path}${text ? `?${text}` : ''}`, { replace: options.replace ?? false, keepScroll: true });
  }

  /** Adopts the current history entry and follows the browser's navigation until stopped. */
  start(): () => void {
    const adopted = indexOf(this.win.history.state);
    if (adopted !== undefined) {
      this.current = adopted;
      this.highest = Math.max(this.highest, adopted);
    } else {
      this.current = 0;
      this.replaceState({ zumo: 0 }, this.windowHash());
    }
    const onPop = (event: Event) => {
      this.rememberScroll();
      const state = (event as PopStateEvent).state ?? this.win.history.state;
      const index = indexOf(state);
      if (index !== undefined) {
        this.current = index;
        this.highest = Math.max(this.highest, index);
      } else if (this.windowHash() !== this.hash.peek()) {
        this.current += 1;
        this.highest = this.current;
        const base = state && typeof state === 'object' ? state : {};
        this.replaceState({ ...base, zumo: this.current });
      }
      this.hash.value = this.windowHash();
      this.recompute();
    };
    const onHash = () => {
      if (this.windowHash() === this.hash.peek()) return;
      this.rememberScroll();
      this.current += 1;
      this.highest = this.current;
      this.replaceState({ zumo: this.current });
      this.hash.value = this.windowHash();
      this.recompute();
    };
    this.win.addEventListener('popstate', onPop);
    this.win.addEventListener('hashchange', onHash);
    this.hash.value = this.windowHash();
    this.recompute();
    return () => {
      this.win.removeEventListener('popstate', onPop);
      this.win.removeEventListener('hashchange', onHash);
    };
  }

  private replaceState(state: unknown, url?: string): void {
    try {
      this.win.history.replaceState(state, '', url);
    } catch {
      // Refused history calls are ignored.
    }
  }
}
