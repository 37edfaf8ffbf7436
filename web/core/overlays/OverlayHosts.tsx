/** Mounts each overlay host once it is first needed; each host's module loads on first use. */
import { useState } from 'preact/hooks';
import { lazyView } from '../ui/lazy';
import { confirmRequest } from './confirm';
import { menu } from './menu';
import { picker } from './pickers/store';
import { currentSheetRef } from './sheets';
import ToastHost from './ToastHost';

const SheetHost = lazyView(() => import('./SheetHost'));
const MenuHost = lazyView(() => import('./MenuHost'));
const PickerHost = lazyView(() => import('./pickers/PickerHost'));
const ConfirmHost = lazyView(() => import('./ConfirmHost'));

/** Once true, stays true: a host keeps its module and place after first use. */
function useOnce(now: boolean): boolean {
  const [seen, setSeen] = useState(false);
  if (now && !seen) setSeen(true);
  return seen || now;
}

export function SheetLayer() {
  return useOnce(currentSheetRef.value !== undefined) ? <SheetHost /> : null;
}

export function FloatingLayers() {
  const menus = useOnce(menu.value !== undefined);
  const pickers = useOnce(picker.value !== undefined);
  const confirms = useOnce(confirmRequest.value !== undefined);
  return (
    <>
      {menus && <MenuHost />}
      {pickers && <PickerHost />}
      {confirms && <ConfirmHost />}
      {/* Always present: a live region added together with its first message is often not announced. */}
      <ToastHost />
    </>
  );
}
