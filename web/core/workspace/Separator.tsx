/** A focusable separator that resizes a region by drag or keys. */
import { useEffect, useRef, useState } from 'preact/hooks';
import { useTooltip } from '../ui/tooltip';
import { windowWidth } from './layout';
import { clampSize, REGIONS, releasedSize, setSize, sizeOf, px } from './regions';

export function Separator({ region, label, side = 'right' }: { region: string; label: string; side?: 'left' | 'right' }) {
  const bounds = REGIONS.get(region)!;
  const { width, collapsed } = sizeOf(region, windowWidth.value);
  const [shown, setShown] = useState(false);
  const ref = useTooltip<HTMLDivElement>('Drag to resize · double-click to reset');
  const hideTimer = useRef<ReturnType<typeof setTimeout>>();
  const direction = side === 'right' ? 1 : -1;

  useEffect(() => () => clearTimeout(hideTimer.current), []);
  const flash = () => {
    setShown(true);
    clearTimeout(hideTimer.current);
    hideTimer.current = setTimeout(() => setShown(false), 1500);
  };
  const set = (next: number, now = true) => {
    setSize(region, { size: clampSize(region, next, windowWidth.peek()) }, now);
    flash();
  };

  const onPointerDown = (event: PointerEvent) => {
    if (event.button !== 0) return;
    event.preventDefault();
    const startX = event.clientX;
    const startWidth = collapsed ? 0 : width;
    let frame = 0;
    let latest = startWidth;
    document.documentElement.setAttribute('data-resizing', '');
    const onMove = (e: PointerEvent) => {
      latest = startWidth + (e.clientX - startX) * direction;
      if (frame) return;
      frame = requestAnimationFrame(() => {
        frame = 0;
        setSize(region, { size: clampSize(region, latest, windowWidth.peek()) });
      });
    };
    const onUp = () => {
      if (frame) cancelAnimationFrame(frame);
      removeEventListener('pointermove', onMove);
      removeEventListener('pointerup', onUp);
      document.documentElement.removeAttribute('data-resizing');
      setSize(region, releasedSize(region, latest, width, windowWidth.peek()), true);
    };
    addEventListener('pointermove', onMove);
    addEventListener('pointerup', onUp);
  };

  const onKey = (event: KeyboardEvent) => {
    const step = event.shiftKey ? 64 : 16;
    const dir = event.key === 'ArrowRight' ? direction : event.key === 'ArrowLeft' ? -direction : 0;
    if (dir !== 0) {
      event.preventDefault();
      set(width + dir * step);
    } else if (event.key === 'Home') {
      event.preventDefault();
      set(px(bounds.min, windowWidth.peek()));
    } else if (event.key === 'End') {
      event.preventDefault();
      set(px(bounds.max, windowWidth.peek()));
    } else if (event.key === 'Enter') {
      event.preventDefault();
      if (bounds.collapse !== undefined) setSize(region, { size: width, collapsed: !collapsed }, true);
      else set(bounds.size);
    }
  };

  return (
    <div
      ref={ref}
      class="separator"
      role="separator"
      aria-orientation="vertical"
      aria-label={label}
      aria-valuenow={collapsed ? 0 : width}
      aria-valuemin={px(bounds.min, windowWidth.value)}
      aria-valuemax={px(bounds.max, windowWidth.value)}
      tabIndex={0}
      onPointerDown={onPointerDown}
      onKeyDown={onKey}
      onDblClick={() => setSize(region, { size: bounds.size }, true)}
    >
      {shown && <span class="separator-value">{collapsed ? 'Hidden' : `${width} px`}</span>}
    </div>
  );
}
