// What the engine needs from the window: the workspace, the operation runner,
// toasts, the live region and the touch preference. Tests replace parts of it.

import { newOpId } from '../../data/model/ids';
import { dispatch, dispatchMany } from '../../data/pipeline';
import type { OpResult } from '../../data/ops/types';
import { appState } from '../../data/state/app';
import type { WorkspaceState } from '../../data/types';
import { errorToast, toast } from '../overlays/toasts';
import { announce as liveRegion } from '../workspace/store';
import { pref } from '../workspace/data';

export interface DndEnv {
  state(): WorkspaceState;
  today(): string;
  now(): string;
  newId(): string;
  dispatch(op: string, args: Record<string, unknown>, quiet: boolean): Promise<OpResult | undefined>;
  dispatchMany(steps: readonly { op: string; args: Record<string, unknown> }[], label: string): Promise<OpResult | undefined>;
  /** A result toast; `undoTx` offers Undo of that change. */
  toast(text: string, undoTx?: string): void;
  refuse(reason: string): void;
  /** Writes the application's polite live region. */
  live(text: string): void;
  /** The device preference `dnd.touch`. */
  touchAllowed(): boolean;
  /** The page's move and flash durations (0 with reduced motion). */
  moveMs(): number;
  flashMs(): number;
}

const reducedMotion = () => typeof matchMedia === 'function' && matchMedia('(prefers-reduced-motion: reduce)').matches;

const windowEnv: DndEnv = {
  state: () => appState.state.peek(),
  today: () => appState.today.peek(),
  now: () => appState.now.peek(),
  newId: () => `todo:${newOpId()}`,
  dispatch: (op, args, quiet) => dispatch(op, args, { quiet }),
  dispatchMany: (steps, label) => dispatchMany(steps, label),
  toast: (text, undoTx) => void toast(text, undoTx ? { undoTx } : {}),
  refuse: (reason) => void errorToast(reason),
  live: (text) => liveRegion(text),
  touchAllowed: () => pref('dnd.touch') === true,
  moveMs: () => (reducedMotion() ? 0 : 200),
  flashMs: () => (reducedMotion() ? 0 : 600),
};

export let env: DndEnv = windowEnv;

/** For tests: replace parts of the environment; call with nothing to restore it. */
export function setDndEnv(parts?: Partial<DndEnv>): void {
  env = parts ? { ...windowEnv, ...parts } : windowEnv;
}
