// Pick-up hooks: asked at every press on a draggable; one may refuse the
// pick-up or take it over as a resize (the calendar's event edges).

import type { PickUpHook } from './types';

const hooks: PickUpHook[] = [];

/** Adds a hook asked at every pick-up; the answer removes it. */
export function addPickUpHook(hook: PickUpHook): () => void {
  hooks.push(hook);
  return () => {
    const at = hooks.indexOf(hook);
    if (at >= 0) hooks.splice(at, 1);
  };
}

export function pickUpHooks(): readonly PickUpHook[] {
  return hooks;
}
