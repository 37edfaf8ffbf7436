/**
 * Where focus goes after a workspace action. Views register the elements that can take it
 * under a key; actions ask for a key and the element is focused once the next frame has drawn it.
 */

/** A tab, a pane's body, a sidebar row of a note, a rail tool, or a fixed place. */
export type FocusKey = `tab:${string}` | `pane:${number}` | `row:${string}` | `rail:${string}` | 'sidebar-search' | 'main';

export class FocusTargets {
  private readonly targets = new Map<FocusKey, HTMLElement>();
  private readonly refs = new Map<FocusKey, (element: HTMLElement | null) => void>();
  /** Windowed lists that can bring a row they do not render yet into the page. */
  private readonly revealers = new Set<(key: FocusKey) => boolean>();
  /** The element that had focus before a full page (settings) covered the workspace. */
  private remembered: Element | null = null;

  constructor(private readonly afterRender: (run: () => void) => void = (run) => requestAnimationFrame(run)) {}

  /** A ref callback that keeps the element registered while it is mounted. */
  ref(key: FocusKey): (element: HTMLElement | null) => void {
    // One callback per key, so that a re-render does not detach and attach the element again.
    let ref = this.refs.get(key);
    if (!ref) {
      ref = (element) => {
        if (element) this.targets.set(key, element);
        else this.targets.delete(key);
      };
      this.refs.set(key, ref);
    }
    return ref;
  }

  /**
   * Registers a list that renders only some of its rows: asked for a key it does not
   * render, it scrolls that row into the page and answers true. Returns the unregister.
   */
  revealWith(reveal: (key: FocusKey) => boolean): () => void {
    this.revealers.add(reveal);
    return () => void this.revealers.delete(reveal);
  }

  /** Focuses the element under the key (else the fallback's) once it has rendered. */
  request(key: FocusKey, fallback?: FocusKey): void {
    this.afterRender(() => {
      if (this.targets.has(key) || ![...this.revealers].some((reveal) => reveal(key))) return this.focus(key, fallback);
      // The revealed row renders with the next frame.
      this.afterRender(() => this.focus(key, fallback));
    });
  }

  private focus(key: FocusKey, fallback?: FocusKey): void {
    const element = this.targets.get(key) ?? (fallback ? this.targets.get(fallback) : undefined);
    element?.focus();
  }

  /** Remembers the focused element, to return to it later. */
  remember(active: Element | null): void {
    this.remembered = active;
  }

  /** Returns focus to the remembered element, else to the fallback key. */
  restore(fallback: FocusKey): void {
    const back = this.remembered;
    this.remembered = null;
    this.afterRender(() => {
      if (back instanceof HTMLElement && back.isConnected) back.focus();
      else this.targets.get(fallback)?.focus();
    });
  }
}
