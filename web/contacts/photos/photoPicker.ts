// The photo picker's state: a pending change (a new photo or its removal)
// that shows at once and is handed to the owner, kept with its error when
// the owner refuses it, and registered as unsaved work meanwhile.

import { signal } from '@preact/signals';
import type { UnsavedHandle, UnsavedWork } from '../../core/drafts/unsavedWork';
import { messageOf } from '../ports';
import { normalisePhoto, type PhotoPlatform } from './normalise';

export type PhotoValue = string | null;
type Pending = { kind: 'none' } | { kind: 'set'; value: string } | { kind: 'remove' };

export interface PhotoOwner {
  /** Tells the owner that a photo is being processed or saved. */
  busy(busy: boolean): void;
  /** Stores the photo (or its removal); rejects with the message to show. */
  select(value: PhotoValue): Promise<void>;
}

export class PhotoPicker {
  readonly pending = signal<Pending>({ kind: 'none' });
  readonly busy = signal(false);
  readonly error = signal('');
  private inFlight: Promise<void> | null = null;
  private handle: UnsavedHandle | undefined;

  constructor(
    private readonly owner: PhotoOwner,
    registry?: UnsavedWork,
    private readonly platform?: PhotoPlatform,
  ) {
    this.handle = registry?.register({
      title: 'Contact photo',
      dirty: () => this.pending.peek().kind !== 'none' || this.busy.peek(),
      save: () => this.retry(),
      discard: () => this.discard(),
    });
  }

  /** The photo to show: the pending change, else the owner's current one. */
  shown(current: PhotoValue): PhotoValue {
    const pending = this.pending.value;
    return pending.kind === 'set' ? pending.value : pending.kind === 'remove' ? null : current;
  }

  async choose(file: File): Promise<void> {
    this.setBusy(true);
    this.error.value = '';
    try {
      const value = await normalisePhoto(file, this.platform);
      this.pending.value = { kind: 'set', value };
      await this.handOver();
    } catch (error) {
      this.error.value = messageOf(error, 'Could not read this photo');
    } finally {
      this.setBusy(false);
    }
  }

  remove(): Promise<void> {
    this.pending.value = { kind: 'remove' };
    return this.retry();
  }

  /** Hands the pending change over again; a failure stays on the error line. */
  async retry(): Promise<void> {
    this.setBusy(true);
    try {
      await this.handOver();
    } catch (error) {
      this.error.value = messageOf(error, 'Could not save the photo');
      throw error;
    } finally {
      this.setBusy(false);
    }
  }

  discard(): void {
    this.pending.value = { kind: 'none' };
    this.error.value = '';
    this.handle?.changed();
  }

  close(): void {
    this.handle?.detach();
  }

  // One hand-over at a time: a second request joins the one that runs.
  private handOver(): Promise<void> {
    if (this.inFlight) return this.inFlight;
    const pending = this.pending.peek();
    if (pending.kind === 'none') return Promise.resolve();
    this.inFlight = this.owner
      .select(pending.kind === 'set' ? pending.value : null)
      .then(() => {
        if (this.pending.peek() === pending) this.pending.value = { kind: 'none' };
        this.error.value = '';
      })
      .finally(() => {
        this.inFlight = null;
        this.handle?.changed();
      });
    return this.inFlight;
  }

  private setBusy(busy: boolean): void {
    this.busy.value = busy;
    this.owner.busy(busy);
    this.handle?.changed();
  }
}
