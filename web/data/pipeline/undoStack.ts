// The window's undo stack: which transactions undo and redo replay.

import { signal } from '@preact/signals-core';

export class UndoStack {
  undoList: string[] = [];
  redoList: string[] = [];
  /** Bumped after every push, undo and redo, so views of undo availability refresh. */
  readonly version = signal(0);

  constructor(readonly max = 100) {}

  push(txId: string): void {
    this.undoList.push(txId);
    if (this.undoList.length > this.max) this.undoList.splice(0, this.undoList.length - this.max);
    this.redoList = [];
  }

  top(): string | undefined {
    return this.undoList.at(-1);
  }

  isTop(txId: string): boolean {
    return this.top() === txId;
  }

  popUndo(): string | undefined {
    const txId = this.undoList.pop();
    if (txId !== undefined) this.redoList.push(txId);
    return txId;
  }

  popRedo(): string | undefined {
    const txId = this.redoList.pop();
    if (txId !== undefined) this.undoList.push(txId);
    return txId;
  }

  /** Moves txId and everything after it to the redo list; returns them newest first. */
  takeTo(txId: string): string[] {
    const at = this.undoList.lastIndexOf(txId);
    if (at < 0) return [];
    const taken = this.undoList.splice(at);
    this.redoList.push(...taken);
    return taken.reverse();
  }

  /** Puts back what an undo moved (takeTo or popUndo), when the undo could not run. */
  restoreUndo(taken: readonly string[]): void {
    const oldestFirst = [...taken].reverse();
    const at = this.redoList.length - oldestFirst.length;
    if (at < 0 || oldestFirst.some((txId, i) => this.redoList[at + i] !== txId)) return;
    this.redoList.splice(at);
    this.undoList.push(...oldestFirst);
  }

  /** Puts back what a redo moved, when the redo could not run. */
  restoreRedo(txId: string): void {
    if (this.undoList.at(-1) !== txId) return;
    this.undoList.pop();
    this.redoList.push(txId);
  }

  clear(): void {
    this.undoList = [];
    this.redoList = [];
  }

  bump(): void {
    this.version.value++;
  }
}
