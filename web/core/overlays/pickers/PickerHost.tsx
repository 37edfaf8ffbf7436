/** The one picker host: placed by its anchor, closed by a press outside or Escape. */
import { useEffect, useLayoutEffect, useRef } from 'preact/hooks';
import { phone } from '../../workspace/layout';
import { followFloating, placeFloating } from '../place';
import { DatePicker } from './DatePicker';
import { FolderPicker } from './FolderPicker';
import { OptionPicker } from './OptionPicker';
import { RecordPicker } from './RecordPicker';
import { closePicker, picker, type DateRequest, type FolderRequest, type OptionRequest, type PickerRequest, type RecordRequest } from './store';

function Body({ request }: { request: PickerRequest }) {
  switch (request.kind) {
    case 'folder':
      return <FolderPicker request={request as FolderRequest} />;
    case 'relation':
      return <RecordPicker request={request as RecordRequest} />;
    case 'date':
      return <DatePicker request={request as DateRequest} />;
    default:
      return <OptionPicker request={request as OptionRequest} />;
  }
}

function Open({ request }: { request: PickerRequest }) {
  const box = useRef<HTMLDivElement>(null);
  const onPhone = phone.value;
  useLayoutEffect(() => {
    const el = box.current;
    if (!el || onPhone) return;
    return followFloating(el, () => {
      const place = placeFloating(
        request.anchor?.getBoundingClientRect(),
        { width: el.offsetWidth, height: el.scrollHeight },
        { width: innerWidth, height: innerHeight },
        { x: innerWidth / 2 - 160, y: innerHeight * 0.2 },
      );
      el.style.left = `${place.x}px`;
      el.style.top = `${place.y}px`;
      el.style.maxHeight = `${place.maxHeight}px`;
    });
  }, [request, onPhone]);
  useEffect(() => {
    const frame = requestAnimationFrame(() => {
      const el = box.current;
      (el?.querySelector<HTMLElement>('input') ?? el?.querySelector<HTMLElement>('[tabindex]') ?? el)?.focus();
    });
    const onDown = (event: PointerEvent) => {
      const target = event.target as Node;
      if (box.current?.contains(target) || request.anchor?.contains(target)) return;
      closePicker();
    };
    if (!onPhone) document.addEventListener('pointerdown', onDown, true);
    return () => {
      cancelAnimationFrame(frame);
      document.removeEventListener('pointerdown', onDown, true);
    };
  }, [request, onPhone]);
  const panel = (
    <div ref={box} class={onPhone ? 'picker menu-sheet' : 'picker'} role="dialog" aria-label={request.label ?? 'Choose'} tabIndex={-1}>
      <Body request={request} />
    </div>
  );
  return onPhone ? (
    <div class="bottom-sheet-layer">
      <button type="button" class="sheet-backdrop" aria-label="Close" onClick={closePicker} />
      {panel}
    </div>
  ) : (
    panel
  );
}

export default function PickerHost() {
  const request = picker.value;
  return request ? <Open key={request.seq} request={request} /> : null;
}
