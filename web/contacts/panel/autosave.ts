// The save rhythm of the contact editors: a 700 ms pause after typing or
// leaving the field saves; saves of one editor never overlap.

export const AUTOSAVE_MS = 700;

/** Editors whose save is waiting for its pause or running; leaving the page now would lose it. */
const waiting = new Set<Autosave>();

/** Whether any contact editor still has a save to come. */
export function autosavePending(): boolean {
  return waiting.size > 0;
}

export class Autosave {
  private timer: ReturnType<typeof setTimeout> | undefined;
  private inFlight: Promise<void> | undefined;

  /** `run` performs one save; `differs` tells whether the draft still differs from what is saved. */
  constructor(
    private readonly run: () => Promise<void>,
    private readonly differs: () => boolean,
    private readonly ms = AUTOSAVE_MS,
  ) {}

  /** Restarts the pause; when it ends the draft saves (a failure stays on the editor). */
  schedule(): void {
    this.cancel();
    waiting.add(this);
    this.timer = setTimeout(() => {
      this.timer = undefined;
      this.save().catch(() => undefined);
    }, this.ms);
  }

  cancel(): void {
    if (this.timer !== undefined) clearTimeout(this.timer);
    this.timer = undefined;
    if (!this.inFlight) waiting.delete(this);
  }

  get saving(): boolean {
    return this.inFlight !== undefined;
  }

  /** Saves now: after a save in flight, only when the draft still differs. */
  async save(): Promise<void> {
    if (this.inFlight) {
      await this.inFlight.catch(() => undefined);
      if (!this.differs()) return;
      return this.save();
    }
    this.cancel();
    const running = this.run();
    this.inFlight = running;
    waiting.add(this);
    try {
      await running;
    } finally {
      if (this.inFlight === running) this.inFlight = undefined;
      if (this.timer === undefined && !this.inFlight) waiting.delete(this);
    }
  }

  /** The save in flight, if any (closing the panel waits for nothing, but tests do). */
  settled(): Promise<void> {
    return (this.inFlight ?? Promise.resolve()).catch(() => undefined);
  }
}
