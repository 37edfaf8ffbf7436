// Every reminder entry of the workspace, kept up to date record by record: a
// changed state costs the records that changed, a pass costs the due ones.

import { hasFacet } from '../../data/records/item';
import { SharedMap } from '../../data/state/shared-map';
import { effectiveMoment, isActive, moment } from '../../data/ops/reminderRules';
import type { DateTime, Rec, Reminder, WorkspaceState } from '../../data/types';

export interface IndexedEntry {
  tag: string;
  id: string;
  key: string;
  rec: Rec;
  entry: Reminder;
  effective?: DateTime;
  fired?: DateTime;
}

/** "<record id>#<key>": names an entry across windows, and tags its notification. */
export const tagOf = (id: string, key: string) => `${id}#${key}`;

function entriesOf(rec: Rec): Reminder[] {
  return Array.isArray(rec.reminders) ? rec.reminders.filter((r) => r && typeof r.key === 'string') : [];
}

/** An entry that may still come due: its record active, not handled or waiting, not fired since its moment. */
function waitingToFire(item: IndexedEntry): boolean {
  if (!item.effective || !isActive(item.rec) || item.entry.handled !== undefined || item.entry.accept === false) return false;
  return !(item.fired !== undefined && item.fired >= item.effective);
}

export class ReminderIndex {
  private state: WorkspaceState | undefined;
  private readonly recs = new Map<string, Rec>();
  readonly entries = new Map<string, IndexedEntry>();
  /** Entries that may come due, by tag, with their moment; the earliest is cached. */
  private readonly upcoming = new Map<string, DateTime>();
  private earliest: DateTime | undefined;
  private earliestStale = false;

  /** Brings the index to `state`; returns the entries of records that changed (and the tags that went away). */
  sync(state: WorkspaceState): { changed: IndexedEntry[]; gone: string[] } {
    const changed: IndexedEntry[] = [];
    const gone: string[] = [];
    if (state === this.state) return { changed, gone };
    // A state made from the last one by a few changes names its changed ids; anything else is walked whole.
    const ids = this.state && state.recs instanceof SharedMap ? state.recs.keysChangedSince(this.state.recs) : undefined;
    this.state = state;
    if (ids) {
      for (const id of ids) this.update(id, state.recs.get(id), changed, gone);
      return { changed, gone };
    }
    // Records are replaced, never edited: an unchanged record is the same object, and costs one look-up.
    for (const rec of state.recs.values()) this.update(rec.id, rec, changed, gone);
    for (const [id, rec] of this.recs) if (!state.recs.has(id)) this.forget(id, rec, gone);
    return { changed, gone };
  }

  private update(id: string, rec: Rec | undefined, changed: IndexedEntry[], gone: string[]): void {
    const before = this.recs.get(id);
    if (before === rec) return;
    if (!rec || !hasFacet(rec, 'reminders')) {
      if (before) this.forget(id, before, gone);
      return;
    }
    this.recs.set(id, rec);
    const keys = new Set<string>();
    for (const entry of entriesOf(rec)) {
      const item: IndexedEntry = { tag: tagOf(id, entry.key), id, key: entry.key, rec, entry };
      const effective = effectiveMoment(rec, entry);
      if (effective) item.effective = effective;
      if (typeof entry.fired === 'string') item.fired = moment(entry.fired);
      keys.add(item.tag);
      this.entries.set(item.tag, item);
      this.setUpcoming(item);
      changed.push(item);
    }
    if (before) for (const entry of entriesOf(before)) {
      const tag = tagOf(id, entry.key);
      if (!keys.has(tag)) gone.push(this.drop(tag));
    }
  }

  private forget(id: string, rec: Rec, gone: string[]): void {
    this.recs.delete(id);
    for (const entry of entriesOf(rec)) gone.push(this.drop(tagOf(id, entry.key)));
  }

  private drop(tag: string): string {
    this.entries.delete(tag);
    const had = this.upcoming.get(tag);
    if (had !== undefined && had === this.earliest) this.earliestStale = true;
    this.upcoming.delete(tag);
    return tag;
  }

  private setUpcoming(item: IndexedEntry): void {
    const had = this.upcoming.get(item.tag);
    // The entry may have been the earliest: then the earliest is found again when asked.
    if (had !== undefined && had === this.earliest) this.earliestStale = true;
    if (waitingToFire(item)) {
      this.upcoming.set(item.tag, item.effective!);
      if (!this.earliestStale && (this.earliest === undefined || item.effective! < this.earliest)) this.earliest = item.effective;
    } else {
      this.upcoming.delete(item.tag);
    }
  }

  /** The earliest moment anything may come due. */
  next(): DateTime | undefined {
    if (this.earliestStale) {
      this.earliest = undefined;
      for (const at of this.upcoming.values()) if (this.earliest === undefined || at < this.earliest) this.earliest = at;
      this.earliestStale = false;
    }
    return this.earliest;
  }

  /** The entries due at `now`. */
  due(now: DateTime): IndexedEntry[] {
    const next = this.next();
    if (next === undefined || next > now) return [];
    const out: IndexedEntry[] = [];
    for (const [tag, at] of this.upcoming) if (at <= now) out.push(this.entries.get(tag)!);
    return out;
  }
}
