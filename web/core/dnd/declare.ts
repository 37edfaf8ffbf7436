// Declaring draggables: an element names its record id and hands presses to
// the engine. The source is looked up at each press, so a re-rendered view
// can update it without declaring again.

import { useCallback, useEffect, useRef } from 'preact/hooks';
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

/** A ref for a Preact element that is draggable as the source's record. */
export function useDraggable<T extends HTMLElement>(source: DragSource): (element: T | null) => void {
  const current = useRef<T | null>(null);
  const latest = useRef(source);
  latest.current = source;
  useEffect(() => {
    if (current.current) declareDraggable(current.current, latest.current);
  });
  useEffect(() => () => {
    if (current.current) undeclare(current.current);
  }, []);
  return useCallback((element: T | null) => {
    if (current.current && current.current !== element) undeclare(current.current);
    current.current = element;
    if (element) declareDraggable(element, latest.current);
  }, []);
}
