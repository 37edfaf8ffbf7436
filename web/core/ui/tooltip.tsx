/** The shared hover tooltip: one store for the page, attached to elements with tooltip(). */
import { signal } from '@preact/signals';
import { useEffect, useRef } from 'preact/hooks';
import { displayKeys } from '../keys/combo';

export interface TooltipContent {
  text: string;
  kbd?: string | undefined;
}

export const tip = signal<{ text: string; kbd?: string[] | undefined; x: number; y: number; below: boolean } | undefined>(undefined);
let hiddenAt = 0;
let timer: ReturnType<typeof setTimeout> | undefined;
const DELAY_MS = 500;
const WARM_MS = 300;

const canHover = () => typeof matchMedia !== 'function' || matchMedia('(hover: hover)').matches;

function hide(): void {
  if (timer !== undefined) clearTimeout(timer);
  timer = undefined;
  if (tip.peek()) hiddenAt = Date.now();
  tip.value = undefined;
}

/** Attaches a tooltip; returns {update, remove}. An empty text hides it. */
export function tooltip(element: HTMLElement, content: string | TooltipContent) {
  let current: TooltipContent = typeof content === 'string' ? { text: content } : content;
  const show = (event: Event) => {
    if (event.type === 'pointerenter' && !canHover()) return;
    if (event.type === 'focus' && !element.matches(':focus-visible')) return;
    if (!current.text) return;
    if (timer !== undefined) clearTimeout(timer);
    const delay = Date.now() - hiddenAt < WARM_MS ? 0 : DELAY_MS;
    timer = setTimeout(() => {
      timer = undefined;
      if (!element.isConnected || !current.text) return;
      const rect = element.getBoundingClientRect();
      const below = rect.bottom + 32 <= innerHeight;
      tip.value = {
        text: current.text,
        kbd: current.kbd ? displayKeys(current.kbd) : undefined,
        x: rect.left + rect.width / 2,
        y: below ? rect.bottom + 6 : rect.top - 6,
        below,
      };
    }, delay);
  };
  const events = ['pointerenter', 'focus'] as const;
  const ends = ['pointerleave', 'blur', 'pointerdown'] as const;
  events.forEach((e) => element.addEventListener(e, show));
  ends.forEach((e) => element.addEventListener(e, hide));
  return {
    update(next: string | TooltipContent) {
      current = typeof next === 'string' ? { text: next } : next;
      if (!current.text) hide();
    },
    remove() {
      events.forEach((e) => element.removeEventListener(e, show));
      ends.forEach((e) => element.removeEventListener(e, hide));
      hide();
    },
  };
}

/** A ref-friendly hook around tooltip(). */
export function useTooltip<T extends HTMLElement>(text: string, kbd?: string) {
  const ref = useRef<T>(null);
  const handle = useRef<ReturnType<typeof tooltip>>();
  useEffect(() => {
    if (!ref.current) return;
    handle.current = tooltip(ref.current, { text, kbd });
    return () => handle.current?.remove();
  }, []);
  useEffect(() => handle.current?.update({ text, kbd }), [text, kbd]);
  return ref;
}

export function TooltipLayer() {
  const current = tip.value;
  const box = useRef<HTMLDivElement>(null);
  useEffect(() => {
    const el = box.current;
    if (!el || !current) return;
    const half = el.offsetWidth / 2;
    el.style.left = `${Math.max(4, Math.min(current.x - half, innerWidth - el.offsetWidth - 4))}px`;
  });
  if (!current) return null;
  return (
    <div
      ref={box}
      class={current.below ? 'tooltip below' : 'tooltip above'}
      role="tooltip"
      style={{ top: `${current.y}px`, left: `${current.x}px` }}
    >
      <span>{current.text}</span>
      {current.kbd && (
        <span class="tooltip-keys">
          {current.kbd.map((cap, i) => (
            <kbd key={i}>{cap}</kbd>
          ))}
        </span>
      )}
    </div>
  );
}
