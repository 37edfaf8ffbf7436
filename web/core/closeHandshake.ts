// The host never closes a window itself: it asks the page, which saves what is
// pending and then asks the host to close the window.

import { desktopHost, errorText, onHostEvent, type HostClient } from '../host';

export interface CloseHandshakeDeps {
  /** Saves every pending edit; fails with the message to show. */
  save(): Promise<void>;
  /** Shows why the window stays open. */
  report(text: string): void;
  host?: () => HostClient | null;
}

export class CloseHandshake {
  private closing = false;

  constructor(private readonly deps: CloseHandshakeDeps) {}

  /** The host asks the window to close: save first, then let the host close it. A second request meanwhile is ignored. */
  async requested(): Promise<void> {
    if (this.closing) return;
    this.closing = true;
    try {
      await this.deps.save();
      const host = (this.deps.host ?? desktopHost)();
      if (host) await host.window('close');
    } catch (error) {
      // A reason that is already a sentence keeps its own full stop, not two.
      this.deps.report(`Could not close: ${errorText(error, 'unknown error').replace(/\.+$/, '')}. Your draft is still open.`);
    } finally {
      this.closing = false;
    }
  }

  /** Answers the host's close requests; returns the function that stops. */
  listen(target: EventTarget = globalThis): () => void {
    return onHostEvent('closeRequest', () => void this.requested(), target);
  }
}
