/** The views column as the page's width allows: docked with its resize handle, or floating over the view until a press outside. */
import { useEffect, useRef } from 'preact/hooks';
import { Separator } from '../../core/workspace/Separator';
import { COLUMN_REGION, columnShown, floatingOpen, placement } from './columnState';
import { ViewsNav } from './ViewsNav';

function FloatingColumn({ current }: { current: string }) {
  const box = useRef<HTMLDivElement>(null);
  useEffect(() => {
    // Capture, so a press that something else handles still closes the column.
    const onPress = (event: PointerEvent) => {
      if (!box.current?.contains(event.target as Node)) floatingOpen.value = false;
    };
    document.addEventListener('pointerdown', onPress, true);
    box.current?.querySelector<HTMLElement>('a[aria-current="page"], a.nav-entry')?.focus();
    return () => document.removeEventListener('pointerdown', onPress, true);
  }, []);
  return (
    <div
      ref={box}
      class="todos-nav-float"
      onKeyDown={(event) => {
        if (event.key !== 'Escape' || (event.target as HTMLElement).closest('input')) return;
        event.preventDefault();
        event.stopPropagation();
        floatingOpen.value = false;
      }}
      onClick={(event) => {
        // Choosing a view is what the column was opened for.
        if ((event.target as HTMLElement).closest('a.nav-entry')) floatingOpen.value = false;
      }}
    >
      <ViewsNav current={current} />
    </div>
  );
}

export function ViewsColumn({ current }: { current: string }) {
  const where = placement.value;
  useEffect(() => {
    if (where !== 'floating') floatingOpen.value = false;
  }, [where]);
  if (!columnShown.value) return null;
  if (where === 'floating') return <FloatingColumn current={current} />;
  return (
    <>
      <ViewsNav current={current} />
      <Separator region={COLUMN_REGION} label="Resize views" />
    </>
  );
}
