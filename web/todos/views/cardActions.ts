// What a board card does when it changes status: a card going to Done shows
// its tick first; after the move it flashes in its new column and, remounted
// there, takes the focus back. Also the card whose text is being edited.

import { signal } from '@preact/signals';
import type { TaskStatus, TodoView } from '../../data/types';
import { statusOf } from '../model';
import { TICK_MS } from '../TodoRow';
import { setStatus, toggleTodo } from '../todoActions';

/** The card shown ticked before it moves to Done. */
export const tickingCard = signal<string | undefined>(undefined);
/** The card that just moved, highlighted in its new column. */
export const flashedCard = signal<string | undefined>(undefined);
/** The card whose text is edited in place. */
export const editingCard = signal<string | undefined>(undefined);

const FLASH_MS = 600;
/** A card that moved while focused takes the focus when it mounts in its new column. */
let focusOnMount: string | undefined;

export function takeFocusOnMount(id: string): boolean {
  if (focusOnMount !== id) return false;
  focusOnMount = undefined;
  return true;
}

async function tick(id: string): Promise<void> {
  tickingCard.value = id;
  await new Promise((resolve) => setTimeout(resolve, TICK_MS));
  if (tickingCard.peek() === id) tickingCard.value = undefined;
}

/** Runs a status change; `shown` says whether the card stays on the board (a hidden Done column does not show it). */
async function settle(id: string, shown: boolean, change: () => Promise<boolean>): Promise<void> {
  const focused = document.activeElement instanceof HTMLElement && document.activeElement.dataset.dndId === id;
  if (focused && shown) focusOnMount = id;
  const ok = await change();
  if (!ok || !shown) {
    focusOnMount = undefined;
    return;
  }
  flashedCard.value = id;
  setTimeout(() => {
    if (flashedCard.peek() === id) flashedCard.value = undefined;
  }, FLASH_MS);
}

export async function moveCard(todo: TodoView, status: TaskStatus, doneShown: boolean): Promise<void> {
  if (status === statusOf(todo)) return;
  if (status === 'done') await tick(todo.id);
  await settle(todo.id, status !== 'done' || doneShown, () => setStatus(todo, status));
}

/** d, the check and the menu: done (after the tick) or reopened. */
export async function toggleCard(todo: TodoView, doneShown: boolean): Promise<void> {
  if (!todo.done) await tick(todo.id);
  await settle(todo.id, !!todo.done || doneShown, () => toggleTodo(todo));
}
