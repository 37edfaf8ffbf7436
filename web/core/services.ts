/**
 * What the shell needs from the data layer and the vault, plugged in by the main module.
 * Until the data layer is wired the defaults keep the shell usable and honest.
 */
import { signal } from '@preact/signals';

export interface UndoPort {
  /** Whether this transaction is the top of the window's undo stack. */
  isTop(txId: string): boolean;
  undo(txId?: string): void | Promise<void>;
  redo(): void | Promise<void>;
}

export const undoVersion = signal(0);

export const services = {
  undo: {
    isTop: () => false,
    undo: () => undefined,
    redo: () => undefined,
  } as UndoPort,
  /** Write tasks or write phases in progress: an automatic reload must wait for them. */
  writing: () => false,
  /** A pointer drag of any feature is in progress. */
  dragging: () => false,
};
