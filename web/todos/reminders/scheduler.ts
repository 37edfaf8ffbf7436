// The reminder scheduler of one window: fires due entries (as a rule, so every
// window sees them fired) and announces entries that newly fired.

import { addMinutes, parse } from '../../data/clock';
import type { DateTime, WorkspaceState } from '../../data/types';
import { isPending, type Announcement, announcementOf } from './announce';
import { ReminderIndex, type IndexedEntry } from './reminderIndex';

export const PASS_MS = 1000;
export const RETRY_MS = 300_000;
export const ANNOUNCE_WITHIN_MS = 600_000;

export interface SchedulerPorts {
  state(): WorkspaceState | null;
  now(): DateTime;
  /** Issues `reminder.fire` as a rule; resolves to whether it went through. */
  fire(id: string, key: string, at: DateTime): Promise<boolean>;
  /** A system notification (when allowed) for the announcement. */
  notify(announcement: Announcement): void;
  /** An in-page banner for it. */
  banner(announcement: Announcement): void;
  visible(): boolean;
  lockScreenSafe(): boolean;
}

const ms = (a: DateTime, b: DateTime) => parse(a) - parse(b);

export class ReminderScheduler {
  readonly index = new ReminderIndex();
  private readonly remembered = new Map<string, DateTime | undefined>();
  /** The moment each entry was due when this window fired it: a snoozed entry is not late at its snooze. */
  private readonly firedFor = new Map<string, DateTime>();
  private readonly firing = new Set<string>();
  private readonly backOff = new Map<string, DateTime>();
  private readonly queued = new Map<string, Announcement>();
  private running = false;
  private started = false;

  constructor(private readonly ports: SchedulerPorts) {}

  /** Remembers what has fired already, so that nothing fired earlier is announced again. */
  start(): void {
    const state = this.ports.state();
    if (state) this.index.sync(state);
    for (const item of this.index.entries.values()) this.remembered.set(item.tag, item.fired);
    this.started = true;
  }

  stop(): void {
    this.started = false;
  }

  /** One pass: fire what is due, announce what newly fired, show queued banners. Passes never overlap. */
  async pass(): Promise<void> {
    if (!this.started || this.running) return;
    this.running = true;
    try {
      this.absorb();
      await this.fireDue();
      this.absorb();
      this.flushQueued();
    } finally {
      this.running = false;
    }
  }

  private async fireDue(): Promise<void> {
    const now = this.ports.now();
    const due = this.index.due(now).filter((item) => !this.firing.has(item.tag) && !((this.backOff.get(item.tag) ?? '') > now));
    await Promise.all(due.map((item) => this.fireOne(item, now)));
  }

  private async fireOne(item: IndexedEntry, now: DateTime): Promise<void> {
    this.firing.add(item.tag);
    try {
      const ok = await this.ports.fire(item.id, item.key, now).catch(() => false);
      if (ok) {
        this.backOff.delete(item.tag);
        if (item.effective) this.firedFor.set(item.tag, item.effective);
      } else {
        this.backOff.set(item.tag, addMinutes(now, RETRY_MS / 60_000));
      }
    } finally {
      this.firing.delete(item.tag);
    }
  }

  /** Takes in the current state: entries whose fired moment changed are announced. */
  private absorb(): void {
    const state = this.ports.state();
    if (!state) return;
    const { changed, gone } = this.index.sync(state);
    for (const tag of gone) {
      this.remembered.delete(tag);
      this.firedFor.delete(tag);
      this.queued.delete(tag);
    }
    const now = this.ports.now();
    for (const item of changed) {
      if (this.remembered.has(item.tag) && this.remembered.get(item.tag) === item.fired) continue;
      this.remembered.set(item.tag, item.fired);
      if (!item.fired || !isPending(item, now) || ms(now, item.fired) > ANNOUNCE_WITHIN_MS) continue;
      const announcement = announcementOf(item, this.firedFor.get(item.tag), this.ports.lockScreenSafe());
      this.ports.notify(announcement);
      if (this.ports.visible()) this.ports.banner(announcement);
      else this.queued.set(item.tag, announcement);
    }
  }

  /** Queued banners show on a visible pass, only while their entry still waits with the same fired moment. */
  private flushQueued(): void {
    if (this.queued.size === 0 || !this.ports.visible()) return;
    const now = this.ports.now();
    for (const [tag, announcement] of this.queued) {
      this.queued.delete(tag);
      const item = this.index.entries.get(tag);
      if (item && item.fired === announcement.fired && isPending(item, now)) this.ports.banner(announcement);
    }
  }
}
