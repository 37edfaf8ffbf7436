/** The last state of a closed list view, restored when a view with the same key opens. */
export interface RememberedView {
  query: string;
  filter: string;
  sort: string;
  selected: readonly string[];
  scrollTop: number;
}

const LIMIT = 20;

/** In-memory only: nothing of it reaches the vault. Holds the 20 most recently closed views. */
export class ViewMemory<T = RememberedView> {
  private readonly entries = new Map<string, T>();

  remember(key: string, view: T): void {
    // Re-inserting moves the key to the newest end, so eviction drops the oldest close.
    this.entries.delete(key);
    this.entries.set(key, view);
    while (this.entries.size > LIMIT) {
      const oldest = this.entries.keys().next().value as string;
      this.entries.delete(oldest);
    }
  }

  /** Removes and returns the remembered view, if any. */
  take(key: string): T | undefined {
    const view = this.entries.get(key);
    this.entries.delete(key);
    return view;
  }

  get size(): number {
    return this.entries.size;
  }
}

/** One memory for the page: views of every pane share it. */
export const viewMemory = new ViewMemory();

export function overviewKey(folderId: string | null | undefined): string {
  return `rovivi:${folderId ?? 'all'}`;
}
