// The application state: the one reactive object every view of the window reads.

import { batch, computed, signal, type ReadonlySignal, type Signal } from '@preact/signals-core';
import type { ActivityEntry, WorkspaceState } from '../types';
import { emptyState } from './workspace';

export const INITIAL_NOW = '2026-01-01T00:00:00';
export const INITIAL_WIDTH = 1512;
// The open workspace reads the clock again this often.
export const NOW_REFRESH_MS = 15_000;

export interface BackendStatus {
  online: boolean;
  pending: number;
  locked: boolean;
  channel: string;
}

export interface AppState {
  /** The current workspace state; replace it only through setState. */
  readonly state: ReadonlySignal<WorkspaceState>;
  /** Counts replacements of `state` by a different object. */
  readonly version: ReadonlySignal<number>;
  readonly ready: Signal<boolean>;
  readonly now: Signal<string>;
  readonly today: ReadonlySignal<string>;
  /** The window's inner width in CSS pixels; the shell writes it on every resize. */
  readonly width: Signal<number>;
  readonly phone: ReadonlySignal<boolean>;
  readonly rail: ReadonlySignal<boolean>;
  readonly status: Signal<BackendStatus>;
  readonly backendKind: Signal<'local'>;
  readonly error: Signal<string | null>;
  readonly chunkFailed: Signal<boolean>;
  readonly notices: Signal<readonly unknown[]>;
  /** The activity log of the current document, oldest first. */
  readonly activity: Signal<readonly ActivityEntry[]>;
  /** The notebook resources of the current document, as stored (absent: all lists empty). */
  readonly notebook: Signal<Record<string, unknown> | undefined>;
}

const state = signal<WorkspaceState>(emptyState());
const version = signal(0);
const now = signal(INITIAL_NOW);
const width = signal(INITIAL_WIDTH);

export const appState: AppState = {
  state,
  version,
  ready: signal(false),
  now,
  today: computed(() => now.value.slice(0, 10)),
  width,
  phone: computed(() => width.value < 761),
  rail: computed(() => width.value >= 761 && width.value <= 999),
  status: signal<BackendStatus>({ online: true, pending: 0, locked: false, channel: '' }),
  backendKind: signal<'local'>('local'),
  error: signal<string | null>(null),
  chunkFailed: signal(false),
  notices: signal<readonly unknown[]>([]),
  activity: signal<readonly ActivityEntry[]>([]),
  notebook: signal<Record<string, unknown> | undefined>(undefined),
};

/** Replaces the current workspace state; the same object again changes nothing. */
export function setState(next: WorkspaceState): void {
  if (state.peek() === next) return;
  batch(() => {
    state.value = next;
    version.value = version.peek() + 1;
  });
}

/** Back to the values of a new window (tests; a locked vault reloads the page instead). */
export function resetAppState(): void {
  batch(() => {
    state.value = emptyState();
    version.value = 0;
    appState.ready.value = false;
    now.value = INITIAL_NOW;
    width.value = INITIAL_WIDTH;
    appState.status.value = { online: true, pending: 0, locked: false, channel: '' };
    appState.error.value = null;
    appState.chunkFailed.value = false;
    appState.notices.value = [];
    appState.activity.value = [];
    appState.notebook.value = undefined;
  });
}
