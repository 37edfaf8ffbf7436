// The upload queue of one note: chosen files wait here and are stored one at
// a time; a file that fails leaves the queue with its message and the others
// carry on.

import { computed, signal } from '@preact/signals';
import type { UnsavedHandle, UnsavedWork } from '../../core/drafts/unsavedWork';
import type { EditorPorts } from '../ports';
import { messageOf } from '../ports';
import { buildAttachment, downloadBytes, FILE_SIZE_MESSAGE, MAX_FILE } from './attachmentFile';

export interface UploadPorts extends EditorPorts {
  now(): string;
  uuid(): string;
  saved(name: string): void;
  download?(file: File): void;
}

/** The file being stored: how much of it has been read so far. */
export interface UploadProgress {
  name: string;
  read: number;
  size: number;
}

export interface FailedUpload {
  name: string;
  message: string;
}

export class UploadQueue {
  readonly waiting = signal<readonly File[]>([]);
  readonly failed = signal<readonly FailedUpload[]>([]);
  readonly running = signal(false);
  readonly progress = signal<UploadProgress | null>(null);
  /** Counts stored files: a stored file may leave the records as they were, so views follow this too. */
  readonly stored = signal(0);
  readonly count = computed(() => this.waiting.value.length);
  private run: Promise<void> | null = null;
  private handle: UnsavedHandle | undefined;

  constructor(
    private readonly note: string,
    private readonly ports: UploadPorts,
    registry?: UnsavedWork,
    title = '',
  ) {
    this.handle = registry?.register({
      title: `Attachments for ${title || 'this contact'}`,
      dirty: () => this.waiting.peek().length > 0,
      save: () => this.start(),
      discard: () => this.discard(),
      download: () => {
        for (const file of this.waiting.peek()) {
          if (ports.download) ports.download(file);
          else void file.arrayBuffer().then((buffer) => downloadBytes(file.name, new Uint8Array(buffer)));
        }
      },
    });
  }

  add(files: readonly File[]): Promise<void> {
    this.waiting.value = [...this.waiting.peek(), ...files];
    this.handle?.changed();
    return this.start();
  }

  /** Runs the queue; a request while it runs joins the run. */
  start(): Promise<void> {
    this.run ??= this.process().finally(() => {
      this.run = null;
      this.running.value = false;
      this.handle?.changed();
    });
    return this.run;
  }

  discard(): void {
    this.waiting.value = [];
    this.handle?.changed();
  }

  dismiss(): void {
    this.failed.value = [];
  }

  close(): void {
    this.handle?.detach();
  }

  private async process(): Promise<void> {
    this.running.value = true;
    for (;;) {
      const file = this.waiting.peek()[0];
      if (!file) return;
      const message = await this.store(file);
      this.waiting.value = this.waiting.peek().slice(1);
      if (message) this.failed.value = [...this.failed.peek(), { name: file.name, message }];
      else {
        this.stored.value++;
        this.ports.saved(file.name);
      }
      this.handle?.changed();
    }
  }

  /** Stores one file; the message of its failure, or "" when it was stored. */
  private async store(file: File): Promise<string> {
    if (file.size < 1 || file.size > MAX_FILE) return FILE_SIZE_MESSAGE;
    const progress = (read: number) => (this.progress.value = { name: file.name, read, size: file.size });
    progress(0);
    try {
      const asset = await buildAttachment(file, this.note, this.ports.now(), this.ports.uuid(), progress);
      const outcome = await this.ports.dispatch('kesto.asset.put', { id: this.note, asset });
      return outcome.ok ? '' : outcome.message || 'Could not save';
    } catch (error) {
      return messageOf(error, 'Could not save');
    } finally {
      this.progress.value = null;
    }
  }
}
