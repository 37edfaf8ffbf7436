// One text editor's hold on a note's draft: claiming the buffer, the save
// rhythm, finishing, and changes that arrive from elsewhere. The component
// only shows what this holds and forwards keys and focus.

import { batch, effect, signal } from '@preact/signals';
import { blobHash } from '../../../data/model/hash';
import type { WorkspaceState } from '../../../data/types';
import { isDirty, noteDrafts, type DraftBuffer, type DraftRegistry } from './drafts';
import { noteWindowPorts, storedText, type NotePorts } from './ports';

export const SAVE_DEBOUNCE_MS = 500;
export const BLUR_GRACE_MS = 150;
export const BOTH_SEPARATOR = '\n\n---\n\n<!-- Updated elsewhere -->\n';

export type EditorMode = 'read' | 'editing';

export class NoteTextEditor {
  readonly mode = signal<EditorMode>('read');
  /** The buffer while editing. */
  readonly buffer = signal<DraftBuffer | null>(null);
  readonly recovered = signal(false);
  /** The other text while the updated-elsewhere bar shows. */
  readonly conflict = signal<string | null>(null);
  private lease = 0;
  private channel = '';
  private saveTimer: ReturnType<typeof setTimeout> | undefined;
  private blurTimer: ReturnType<typeof setTimeout> | undefined;
  private stopWatch: (() => void) | undefined;

  constructor(
    readonly note: string,
    private readonly ports: NotePorts = noteWindowPorts,
    private readonly drafts: DraftRegistry = noteDrafts,
  ) {}

  /** Claims the draft and starts editing; a dirty buffer from this tab continues. */
  edit(): void {
    if (this.holding()) return;
    const { text, hash } = storedText(this.ports.state(), this.note);
    this.channel = this.ports.channel();
    const { buffer, recovered } = this.drafts.take(this.channel, this.note, text, hash);
    buffer.owner.value = buffer.owner.peek() + 1;
    this.lease = buffer.owner.peek();
    buffer.active = true;
    buffer.mounted = true;
    buffer.saveNow = () => this.save(true);
    batch(() => {
      this.buffer.value = buffer;
      this.recovered.value = recovered;
      this.conflict.value = null;
      this.mode.value = 'editing';
    });
    // Another editor of the same note taking the lease sends this one back to reading.
    this.stopWatch = effect(() => {
      if (buffer.owner.value !== this.lease) this.yieldLease();
    });
    this.compare(text, hash);
  }

  /** A keystroke: into the buffer, and the save waits for a pause. */
  input(value: string): void {
    const buffer = this.held();
    if (!buffer) return;
    buffer.body.value = value;
    buffer.revision++;
    this.drafts.changed(buffer);
    this.scheduleSave();
  }

  /**
   * Saves the draft: after a save in flight (stopping if it failed), only
   * while this editor holds the lease on the same storage. An unforced save
   * gives way to newer edits. True when nothing is left unsaved.
   */
  async save(force = true, scheduled?: number): Promise<boolean> {
    const buffer = this.buffer.peek();
    if (!buffer) return true;
    const lease = this.lease;
    if (buffer.pending && !(await buffer.pending)) return false;
    if (buffer.owner.peek() !== lease || this.ports.channel() !== this.channel) return false;
    if (!force && scheduled !== undefined && buffer.revision !== scheduled) return true;
    const ok = await this.drafts.send(buffer);
    if (!ok) {
      // A refusal may be a conflict: offer the stored text when it moved from our base.
      const { text, hash } = storedText(this.ports.state(), this.note);
      this.compare(text, hash);
      return false;
    }
    if (force && isDirty(buffer)) return this.save(true);
    return !isDirty(buffer);
  }

  /** Escape, Ctrl+Enter or focus gone: a forced save, then the read view. */
  async finish(): Promise<boolean> {
    this.clearTimers();
    if (!this.holding()) return true;
    const ok = await this.save(true);
    if (ok && this.holding()) this.stop();
    return ok;
  }

  /** Focus left the editor: it finishes unless focus comes back or a save failed. */
  blurred(): void {
    clearTimeout(this.blurTimer);
    this.blurTimer = setTimeout(() => {
      this.blurTimer = undefined;
      if (!this.buffer.peek()?.error.peek()) void this.finish();
    }, BLUR_GRACE_MS);
  }

  focused(): void {
    clearTimeout(this.blurTimer);
    this.blurTimer = undefined;
  }

  /** The stored text changed while editing. */
  sync(state: WorkspaceState): void {
    if (!this.holding()) return;
    const { text, hash } = storedText(state, this.note);
    this.compare(text, hash);
  }

  /** The draft becomes the other text, which is also what was last saved. */
  useTheirs(): void {
    const buffer = this.held();
    const theirs = this.conflict.peek();
    if (!buffer || theirs === null || buffer.sending.peek() !== null) return;
    clearTimeout(this.saveTimer);
    batch(() => {
      buffer.body.value = theirs;
      buffer.error.value = '';
      this.conflict.value = null;
    });
    buffer.sent = theirs;
    buffer.base = blobHash(theirs);
    buffer.revision++;
    this.drafts.changed(buffer);
  }

  /** Keeps both texts in the draft; the other one becomes the saved base. */
  showBoth(): void {
    const buffer = this.held();
    const theirs = this.conflict.peek();
    if (!buffer || theirs === null || buffer.sending.peek() !== null) return;
    batch(() => {
      buffer.body.value = buffer.body.peek() + BOTH_SEPARATOR + theirs;
      buffer.error.value = '';
      this.conflict.value = null;
    });
    buffer.sent = theirs;
    buffer.base = blobHash(theirs);
    buffer.revision++;
    this.drafts.changed(buffer);
    this.scheduleSave();
  }

  /** The editor leaves the screen: it finishes unless a save already failed, then lets go. */
  dispose(): void {
    this.clearTimers();
    const buffer = this.held();
    if (!buffer) return;
    const failed = buffer.error.peek() !== '';
    const last = failed ? Promise.resolve(false) : this.save(true);
    void last
      .catch(() => false)
      .then(async () => {
        await buffer.pending;
        if (buffer.owner.peek() === this.lease) this.drafts.detach(buffer);
      });
    this.stopWatch?.();
    this.stopWatch = undefined;
  }

  private holding(): boolean {
    return this.held() !== null;
  }

  private held(): DraftBuffer | null {
    const buffer = this.buffer.peek();
    return buffer && buffer.owner.peek() === this.lease && this.mode.peek() === 'editing' ? buffer : null;
  }

  private scheduleSave(): void {
    const buffer = this.held();
    if (!buffer) return;
    clearTimeout(this.saveTimer);
    const scheduled = buffer.revision;
    this.saveTimer = setTimeout(() => {
      this.saveTimer = undefined;
      void this.save(false, scheduled);
    }, SAVE_DEBOUNCE_MS);
  }

  // Changes from elsewhere: adopted silently into a clean draft, else offered in the bar.
  private compare(text: string, hash: string): void {
    const buffer = this.held();
    if (!buffer || hash === buffer.base) return;
    const sending = buffer.sending.peek();
    if (text === buffer.sent || text === sending) return;
    if (text === buffer.body.peek()) {
      if (sending === null) {
        buffer.sent = text;
        buffer.base = hash;
        this.drafts.changed(buffer);
      }
      return;
    }
    if (!isDirty(buffer) && sending === null) {
      batch(() => {
        buffer.body.value = text;
        this.conflict.value = null;
      });
      buffer.sent = text;
      buffer.base = hash;
      return;
    }
    this.conflict.value = text;
  }

  private yieldLease(): void {
    this.clearTimers();
    this.toRead();
  }

  // Back to reading; the buffer goes once it is clean.
  private stop(): void {
    const buffer = this.buffer.peek();
    if (buffer) {
      buffer.active = false;
      buffer.saveNow = undefined;
      this.drafts.changed(buffer);
    }
    this.toRead();
  }

  private toRead(): void {
    this.stopWatch?.();
    this.stopWatch = undefined;
    batch(() => {
      this.mode.value = 'read';
      this.buffer.value = null;
      this.conflict.value = null;
      this.recovered.value = false;
    });
  }

  private clearTimers(): void {
    clearTimeout(this.saveTimer);
    clearTimeout(this.blurTimer);
    this.saveTimer = undefined;
    this.blurTimer = undefined;
  }
}
