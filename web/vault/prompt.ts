// The passphrase prompt: one pending request at a time, answered by the
// dialog with a passphrase or nothing.

import { signal } from '@preact/signals';
import { MIN_PASSPHRASE, MAX_PASSPHRASE } from './format';

export interface PromptRequest {
  title: string;
  resolve(passphrase: string | null): void;
}

export class PassphrasePrompt {
  readonly request = signal<PromptRequest | null>(null);
  readonly first = signal('');
  readonly repeat = signal('');

  /** Asks for a new passphrase; a newer request cancels a pending one. */
  ask(title: string): Promise<string | null> {
    this.cancel();
    return new Promise((resolve) => {
      this.request.value = { title, resolve };
    });
  }

  cancel(): void {
    this.finish(null);
  }

  submit(): void {
    if (!this.canContinue()) return;
    this.finish(this.first.value);
  }

  mismatch(): boolean {
    return this.repeat.value !== '' && this.repeat.value !== this.first.value;
  }

  canContinue(): boolean {
    const first = this.first.value;
    return first.length >= MIN_PASSPHRASE && first.length <= MAX_PASSPHRASE && first === this.repeat.value;
  }

  private finish(answer: string | null): void {
    const pending = this.request.peek();
    this.first.value = '';
    this.repeat.value = '';
    if (!pending) return;
    this.request.value = null;
    pending.resolve(answer);
  }
}
