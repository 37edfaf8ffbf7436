// Back and forward between the notes one view has shown.

const MAX_TRAIL = 100;

export class NoteTrail {
  private notes: string[] = [];
  private at = -1;

  get current(): string | undefined {
    return this.notes[this.at];
  }

  /** A note shown in this view: after the current one, cutting the forward part; at most 100 kept. */
  open(note: string): void {
    if (this.current === note) return;
    this.notes = [...this.notes.slice(0, this.at + 1), note];
    if (this.notes.length > MAX_TRAIL) this.notes = this.notes.slice(this.notes.length - MAX_TRAIL);
    this.at = this.notes.length - 1;
  }

  /** The note back (-1) or forward (+1) that may still be shown, or undefined. */
  peek(step: -1 | 1, showable: (note: string) => boolean): number | undefined {
    for (let i = this.at + step; i >= 0 && i < this.notes.length; i += step) {
      if (showable(this.notes[i]!)) return i;
    }
    return undefined;
  }

  /** Moves back or forward past notes that are archived, gone or open elsewhere; the note moved to. */
  go(step: -1 | 1, showable: (note: string) => boolean): string | undefined {
    const to = this.peek(step, showable);
    if (to === undefined) return undefined;
    this.at = to;
    return this.notes[to];
  }
}
