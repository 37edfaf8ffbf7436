// What the write pipeline needs from the vault, and what the vault needs
// from the running workspace. The data layer owns these shapes so that it
// never imports the vault (which touches storage and the DOM).

import type { VaultDocument } from '../types';
import type { CommitDelta } from './delta';

/** Cross-window coordination of writes; inert for a window outside any session. */
export interface VaultAccess {
  enabled(): boolean;
  run<T>(task: () => Promise<T>): Promise<T>;
  /** The newer document another window wrote, or null when nothing changed. */
  load(): Promise<VaultDocument | null>;
  /** As load, with the commits read to get there when only those were read (preferred when present). */
  catchUp?(): Promise<CaughtUp | null>;
  changed(): void;
}

/** Another window's newer write as this window reads it. */
export interface CaughtUp {
  document: VaultDocument;
  /** How `document` came from `base` (this window's document until then) when only the commits since were read; null when read whole. */
  replayed: { base: VaultDocument; deltas: readonly CommitDelta[] } | null;
}

/** One commit as the vault stores it: what changed, and the checked document it led to. */
export interface VaultCommit {
  delta: CommitDelta;
  /** The whole next document (shared, never changed afterwards): for snapshots and backups. */
  document: VaultDocument;
}

/** The vault as the backend sees it. */
export interface VaultPort {
  /**
   * Encrypts and stores a document that has already passed its check, given as
   * its exact JSON text (or that text's UTF-8 bytes); compare-and-swap against
   * the last envelope this window saw. Used when the vault has no saveCommit.
   */
  saveText(json: string | Uint8Array): Promise<void>;
  /** Stores one commit's changes; compare-and-swap against the last state this window saw. */
  saveCommit?(commit: VaultCommit): Promise<void>;
  access: VaultAccess;
}

/** A window outside any session: tasks run directly and nobody is told. */
export const soloAccess: VaultAccess = {
  enabled: () => false,
  run: (task) => task(),
  load: async () => null,
  changed: () => undefined,
};

/** The running workspace as the vault controller drives it. */
export interface WorkspaceDriver {
  /** Opens the workspace on a document the caller hands over (and no longer touches). */
  start(document: VaultDocument, vault: VaultPort): Promise<void>;
  /** Saves every pending edit; fails with the message to show. */
  flush(): Promise<void>;
  /** Closes the backend and stops timers; the page reloads after. */
  stop(): void;
  /** Stores one preference (fire and forget; failures surface on the next flush). */
  setPref(key: string, value: unknown): void;
  /** Runs a task on the write queue, so that no commit interleaves with it. */
  exclusive<T>(task: () => Promise<T>): Promise<T>;
  /** Adopts what another window of the session stored (a coordinated no-op); optional for stand-ins. */
  refresh?(): Promise<void>;
}
