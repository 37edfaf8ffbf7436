// Declaring draggables: an element names its record id and hands presses to
// the engine. The source is looked up at each press, so a re-rendered view
// can update it without declaring again.

import type { RefObject } from 'preact';
import { useEffect, useRef } from 'preact/hooks';
import { press } from './engine';
import type { DragSource } from './types';

const sources = new WeakMap<HTMLElement, DragSource>();

const noNativeDrag = (event: DragEvent) => event.preventDefault();

function onPointerDown(this: HTMLElement, event: PointerEvent): void {
  const source = sources.get(this);
  if (source) press(this, event, source);
}

/** Makes the element draggable as the source's record; the answer undoes it. */
export function declareDraggable(element: HTMLElement, source: DragSource): () => void {
  const first = !sources.has(element);
  sources.set(element, source);
  element.dataset.dndId = source.id;
  if (!first) return () => undeclare(element);
  // The browser's own dragging of the element, its links and images would fight ours.
  element.setAttribute('draggable', 'false');
  element.addEventListener('dragstart', noNativeDrag);
  element.addEventListener('pointerdown', onPointerDown);
  return () => undeclare(element);
}

function undeclare(element: HTMLElement): void {
  if (!sources.delete(element)) return;
  element.removeEventListener('dragstart', noNativeDrag);
  element.removeEventListener('pointerdown', onPointerDown);
  element.removeAttribute('draggable');
  delete element.dataset.dndId;
}

/** Declares the element a ref holds as draggable; the source may change on every render. */
export function useDraggable(ref: RefObject<HTMLElement>, source: DragSource): void {
  const declared = useRef<HTMLElement | null>(null);
  useEffect(() => {
    const element = ref.current;
    if (declared.current && declared.current !== element) undeclare(declared.current);
    declared.current = element;
    if (element) declareDraggable(element, source);
  });
  useEffect(() => () => {
    if (declared.current) undeclare(declared.current);
  }, []);
}
