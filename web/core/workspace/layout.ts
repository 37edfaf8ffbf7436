/** Window-wide layout facts the shell's views read. */
import { signal } from '@preact/signals';

const PHONE_QUERY = '(max-width: 760px)';

/** The phone layout applies while the window is narrower than 761 px. */
export const phone = signal(typeof matchMedia === 'function' ? matchMedia(PHONE_QUERY).matches : false);
export const narrow = signal(typeof innerWidth === 'number' ? innerWidth <= 900 : false);
export const windowWidth = signal(typeof innerWidth === 'number' ? innerWidth : 1200);

export function watchLayout(): () => void {
  const update = () => {
    phone.value = matchMedia(PHONE_QUERY).matches;
    narrow.value = innerWidth <= 900;
    windowWidth.value = innerWidth;
  };
  addEventListener('resize', update);
  update();
  return () => removeEventListener('resize', update);
}
