/** Toasts: at most three, each with its own pausable timer. */
import { signal } from '@preact/signals';

export interface ToastAction {
  label: string;
  run: () => void;
}

export interface Toast {
  id: number;
  text: string;
  name?: string;
  undoTx?: string;
  /** An undo of its own, for callers that hold the transaction themselves. */
  undo?: () => void;
  action?: ToastAction;
  tone?: 'error';
}

export interface ToastOptions {
  name?: string;
  undoTx?: string;
  undo?: () => void;
  action?: ToastAction;
  tone?: 'error';
  ms?: number;
}

interface Timer {
  left: number;
  started: number;
  running: boolean;
  handle: ReturnType<typeof setTimeout> | undefined;
}

export const TOAST_MS = 6000;
const MIN_LEFT = 800;
const MAX_TOASTS = 3;

export const toasts = signal<readonly Toast[]>([]);
const timers = new Map<number, Timer>();
let counter = 0;

function arm(id: number, timer: Timer): void {
  timer.started = Date.now();
  timer.running = true;
  timer.handle = setTimeout(() => dismissToast(id), timer.left);
}

/** Shows a toast; a fourth pushes out the oldest. */
export function toast(text: string, options: ToastOptions = {}): number {
  counter += 1;
  const id = counter;
  const item: Toast = { id, text };
  if (options.name && text.includes(options.name)) item.name = options.name;
  if (options.undoTx) item.undoTx = options.undoTx;
  if (options.undo) item.undo = options.undo;
  if (options.action) item.action = options.action;
  if (options.tone) item.tone = options.tone;
  const list = [...toasts.peek(), item];
  while (list.length > MAX_TOASTS) dismissTimer(list.shift()!.id);
  toasts.value = list;
  const timer: Timer = { left: options.ms ?? TOAST_MS, started: 0, running: false, handle: undefined };
  timers.set(id, timer);
  arm(id, timer);
  return id;
}

function dismissTimer(id: number): void {
  const timer = timers.get(id);
  if (timer?.handle !== undefined) clearTimeout(timer.handle);
  timers.delete(id);
}

export function dismissToast(id: number): void {
  dismissTimer(id);
  toasts.value = toasts.peek().filter((t) => t.id !== id);
}

/** Hover or focus keeps a toast; at least 800 ms remain for reading once the pointer leaves. */
export function pauseToast(id: number): void {
  const timer = timers.get(id);
  if (!timer?.running) return;
  if (timer.handle !== undefined) clearTimeout(timer.handle);
  timer.left = Math.max(MIN_LEFT, timer.left - (Date.now() - timer.started));
  timer.running = false;
}

export function resumeToast(id: number): void {
  const timer = timers.get(id);
  if (!timer || timer.running) return;
  arm(id, timer);
}

/** An error toast in its own style. */
export function errorToast(error: unknown): number {
  const text = error instanceof Error ? error.message : typeof error === 'string' ? error : 'Something went wrong.';
  return toast(text, { tone: 'error' });
}

/** White space collapsed; cut to max code points with "…". */
export function shortText(text: string, max = 32): string {
  const flat = text.replace(/\s+/g, ' ').trim();
  const points = [...flat];
  if (points.length <= max) return flat;
  return `${points.slice(0, max - 1).join('').trimEnd()}…`;
}

/** For tests. */
export function resetToasts(): void {
  for (const id of [...timers.keys()]) dismissTimer(id);
  toasts.value = [];
}
