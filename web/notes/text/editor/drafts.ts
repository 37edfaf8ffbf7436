// Draft buffers of note texts: one per storage channel and note, outliving the
// editor that shows it, so a text typed in this tab is never lost when its
// editor closes before the save went through.

import { signal, type Signal } from '@preact/signals';
import { blobHash } from '../../../data/model/hash';
import { unsavedWork, type UnsavedHandle, type UnsavedWork } from '../../../core/drafts/unsavedWork';
import { noteWindowPorts, sendText, type NotePorts } from './ports';

export interface DraftBuffer {
  readonly channel: string;
  readonly note: string;
  /** The text being edited. */
  readonly body: Signal<string>;
  /** The text last accepted by the store, and its hash. */
  sent: string;
  base: string;
  readonly error: Signal<string>;
  /** The text of the save in flight. */
  readonly sending: Signal<string | null>;
  pending: Promise<boolean> | null;
  /** Increased by every edit. */
  revision: number;
  /** Lease counter: increased each time an editor claims the buffer. */
  readonly owner: Signal<number>;
  active: boolean;
  mounted: boolean;
  handle?: UnsavedHandle;
  /** Saves the buffer now; set by the editor holding it. */
  saveNow?: () => Promise<boolean>;
}

export const isDirty = (buffer: DraftBuffer) => buffer.body.peek() !== buffer.sent;

const keyOf = (channel: string, note: string) => `${channel}\u0000${note}`;

export class DraftRegistry {
  private readonly buffers = new Map<string, DraftBuffer>();
  /** Bumped whenever a buffer comes or goes, for views listing them. */
  readonly version = signal(0);

  constructor(
    private readonly ports: NotePorts = noteWindowPorts,
    private readonly registry: UnsavedWork = unsavedWork,
    private readonly titleOf: (note: string) => string = () => 'Note text',
  ) {}

  get(channel: string, note: string): DraftBuffer | undefined {
    return this.buffers.get(keyOf(channel, note));
  }

  /** The buffer for the note, created from the stored text when there is none. */
  take(channel: string, note: string, stored: string, hash: string): { buffer: DraftBuffer; recovered: boolean } {
    const existing = this.get(channel, note);
    if (existing) return { buffer: existing, recovered: isDirty(existing) || existing.sending.peek() !== null };
    const buffer: DraftBuffer = {
      channel,
      note,
      body: signal(stored),
      sent: stored,
      base: hash,
      error: signal(''),
      sending: signal(null),
      pending: null,
      revision: 0,
      owner: signal(0),
      active: false,
      mounted: false,
    };
    buffer.handle = this.registry.register({
      title: this.titleOf(note),
      dirty: () => isDirty(buffer) || buffer.sending.peek() !== null,
      save: async () => {
        const saved = buffer.saveNow ? await buffer.saveNow() : await this.send(buffer);
        if (!saved) throw new Error(buffer.error.peek() || 'Zumo could not save this note.');
      },
      discard: () => {
        buffer.body.value = buffer.sent;
        buffer.error.value = '';
        this.changed(buffer);
      },
    });
    this.buffers.set(keyOf(channel, note), buffer);
    this.version.value++;
    return { buffer, recovered: false };
  }

  /** After every change: a buffer neither active, dirty nor saving is dropped. */
  changed(buffer: DraftBuffer): void {
    buffer.handle?.changed();
    if (buffer.active || isDirty(buffer) || buffer.sending.peek() !== null) return;
    if (this.get(buffer.channel, buffer.note) !== buffer) return;
    this.buffers.delete(keyOf(buffer.channel, buffer.note));
    buffer.handle?.detach();
    buffer.handle = undefined;
    this.version.value++;
  }

  /** The editor left the screen: a dirty buffer waits under unsaved work. */
  detach(buffer: DraftBuffer): void {
    buffer.active = false;
    buffer.mounted = false;
    buffer.saveNow = undefined;
    if (isDirty(buffer)) buffer.handle?.detach();
    this.changed(buffer);
  }

  /** Whether any buffer is active, dirty or saving: reloading or locking now could lose text. */
  busy(): boolean {
    for (const buffer of this.buffers.values()) if (buffer.active || isDirty(buffer) || buffer.sending.peek() !== null) return true;
    return false;
  }

  /**
   * One save of the buffer's text against its base; the text stays in the
   * buffer whatever happens. True when the store took it or nothing was left.
   */
  async send(buffer: DraftBuffer): Promise<boolean> {
    if (!isDirty(buffer)) {
      buffer.error.value = '';
      return true;
    }
    const run = (async () => {
      const text = buffer.body.peek();
      buffer.sending.value = text;
      const outcome = await sendText(buffer, this.ports);
      buffer.sending.value = null;
      if (outcome.ok) {
        buffer.sent = text;
        buffer.base = blobHash(text);
        buffer.error.value = '';
      } else {
        buffer.error.value = outcome.message;
      }
      return outcome.ok;
    })();
    buffer.pending = run;
    try {
      return await run;
    } finally {
      if (buffer.pending === run) buffer.pending = null;
      this.changed(buffer);
    }
  }

  /** Saves every buffer that an editor holds; true when nothing is left unsaved. */
  async flushAll(): Promise<boolean> {
    const results = await Promise.all([...this.buffers.values()].map((buffer) => (buffer.saveNow ? buffer.saveNow() : this.send(buffer))));
    return results.every(Boolean);
  }
}

/** The page's draft buffers. */
export const noteDrafts = new DraftRegistry();
