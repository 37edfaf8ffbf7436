// The unsaved-work registry: every long-lived editor registers its draft here,
// so that a flush saves it before the shell moves on, and so that a draft whose
// editor closed while still dirty can be saved, downloaded or discarded later.
// It belongs to no one feature: contact forms, note texts and uploads register
// here, and the workspace's flush and the lock run it.

import { computed, signal } from '@preact/signals';
import { workspace, type FlushStep } from '../../data';

export interface UnsavedWorkSpec {
  title: string;
  dirty(): boolean;
  /** Saves the draft; rejects with the message to show. */
  save(): Promise<void>;
  discard(): void;
  download?: () => void;
}

export interface UnsavedEntry extends UnsavedWorkSpec {
  readonly id: string;
  readonly detached: boolean;
  readonly error: string;
}

export interface UnsavedHandle {
  readonly id: string;
  /** The draft changed: recomputes, and drops a detached entry that has become clean. */
  changed(): void;
  /** The editor closed: a clean entry goes at once, a dirty one waits for recovery. */
  detach(): void;
  /** Drops the draft and the entry. */
  discard(): void;
  /** The editor's title changed (a renamed contact). */
  retitle(title: string): void;
}

/** A draft that could not be saved; carries the message its editor shows. */
export class DraftSaveError extends Error {
  override name = 'DraftSaveError';
}

export type FlushList = (step: FlushStep) => () => void;

interface Slot {
  entry: UnsavedEntry;
  unflush: () => void;
}

const messageOf = (error: unknown) =>
  error instanceof Error ? error.message : typeof error === 'string' ? error : 'Could not save this draft.';

export class UnsavedWork {
  private readonly slots = signal<readonly Slot[]>([]);
  /** Bumped on every draft change, so that views reading `dirty()` recompute. */
  private readonly revision = signal(0);

  constructor(private readonly flushList: FlushList = (step) => workspace.onFlush(step)) {}

  readonly entries = computed(() => {
    void this.revision.value;
    return this.slots.value.map((slot) => slot.entry);
  });

  /** Entries whose editor is gone and that still hold unsaved work. */
  readonly recoverable = computed(() => this.entries.value.filter((entry) => entry.detached && entry.dirty()));

  /** Whether any registered draft holds unsaved work (reload and lock guards ask). */
  readonly anyDirty = computed(() => this.entries.value.some((entry) => entry.dirty()));

  register(work: UnsavedWorkSpec): UnsavedHandle {
    const id = crypto.randomUUID();
    const unflush = this.flushList(() => this.save(id));
    this.slots.value = [...this.slots.peek(), { entry: { ...work, id, detached: false, error: '' }, unflush }];
    return {
      id,
      changed: () => this.changed(id),
      detach: () => this.detach(id),
      discard: () => this.discard(id),
      retitle: (title) => this.patch(id, { title }),
    };
  }

  get(id: string): UnsavedEntry | undefined {
    return this.slots.peek().find((slot) => slot.entry.id === id)?.entry;
  }

  /** Runs the entry's save; a failure is kept on the entry and raised as a DraftSaveError. */
  async save(id: string): Promise<void> {
    const entry = this.get(id);
    if (!entry) return;
    try {
      await entry.save();
    } catch (error) {
      const message = messageOf(error);
      this.patch(id, { error: message });
      throw new DraftSaveError(message);
    }
    this.patch(id, { error: '' });
    this.changed(id);
  }

  changed(id: string): void {
    const entry = this.get(id);
    if (!entry) return;
    if (entry.detached && !entry.dirty()) this.remove(id);
    else this.revision.value++;
  }

  detach(id: string): void {
    const entry = this.get(id);
    if (!entry) return;
    if (!entry.dirty()) this.remove(id);
    else this.patch(id, { detached: true });
  }

  discard(id: string): void {
    const entry = this.get(id);
    if (!entry) return;
    entry.discard();
    this.remove(id);
  }

  private patch(id: string, change: Partial<Pick<UnsavedEntry, 'title' | 'detached' | 'error'>>): void {
    this.slots.value = this.slots.peek().map((slot) =>
      slot.entry.id === id ? { ...slot, entry: { ...slot.entry, ...change } } : slot,
    );
  }

  private remove(id: string): void {
    const slot = this.slots.peek().find((s) => s.entry.id === id);
    if (!slot) return;
    slot.unflush();
    this.slots.value = this.slots.peek().filter((s) => s !== slot);
  }
}

/** The page's one registry. */
export const unsavedWork = new UnsavedWork();
