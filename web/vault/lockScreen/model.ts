// The lock screen's state: the passphrase fields, whether an attempt runs, and
// its message. Opening itself is the vault session's; this model asks it.

import { signal } from '@preact/signals';
import { errorText } from '../../host';
import type { Stored } from '../journal/storage';
import type { Secret, VaultSession } from '../session/session';

export class LockScreenModel {
  /** The database is being opened (or a hidden page waits to be shown): only a loading line shows. */
  readonly loading = signal(true);
  readonly busy = signal(false);
  readonly error = signal('');
  readonly passphrase = signal('');
  readonly confirm = signal('');
  private waitingToBeShown = false;
  /** Set in a page opened as a note window: it takes the key from its opener instead. */
  joinOpener: (() => Promise<void>) | null = null;

  constructor(
    readonly session: VaultSession,
    private readonly hidden: () => boolean,
  ) {}

  /** Start-up: open the database, then open automatically or wait for the passphrase. */
  async start(): Promise<void> {
    this.loading.value = true;
    let connected;
    try {
      connected = await this.session.connect();
    } catch (error) {
      this.error.value = errorText(error, '');
      this.loading.value = false;
      return;
    }
    if (this.joinOpener) {
      try {
        await this.joinOpener();
      } catch (error) {
        this.error.value = errorText(error, 'The note window could not finish opening');
      }
      this.loading.value = false;
      return;
    }
    // The stored vault was read a moment ago: reading a previous layout's tens of megabytes again would only slow the open.
    if (connected.automatic) await this.attempt(null, connected.stored);
    // A hidden page opens nothing; it keeps loading until it is shown again.
    if (!this.waitingToBeShown) this.loading.value = false;
  }

  /** The form's submit: opens with the typed passphrase, or creates the vault with it. */
  submit(): Promise<void> {
    return this.attempt({ passphrase: this.passphrase.peek(), repeat: this.confirm.peek() });
  }

  /** A page that was hidden at start opens once it is shown. */
  visibilityChanged(): void {
    if (this.hidden() || !this.waitingToBeShown) return;
    this.waitingToBeShown = false;
    void this.attempt(null).finally(() => {
      if (!this.waitingToBeShown) this.loading.value = false;
    });
  }

  private async attempt(secret: Secret, prefetched?: Stored): Promise<void> {
    this.busy.value = true;
    this.error.value = '';
    try {
      if ((await this.session.open(secret, prefetched)) === 'wait-until-shown') this.waitingToBeShown = true;
    } catch (error) {
      this.error.value = errorText(error, 'Could not create vault');
    } finally {
      this.passphrase.value = '';
      this.confirm.value = '';
      this.busy.value = false;
    }
  }
}
