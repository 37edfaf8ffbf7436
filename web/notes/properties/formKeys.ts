// The submit and Escape handling the small inline forms of the notes panels share.

/** Form handlers: submit runs `save` (no page load), Escape runs `cancel` and goes no further (it would close the panel). */
export function inlineForm(save: () => void, cancel: () => void) {
  return {
    onSubmit(event: Event) {
      event.preventDefault();
      save();
    },
    onKeyDown(event: KeyboardEvent) {
      if (event.key !== 'Escape') return;
      event.preventDefault();
      event.stopPropagation();
      cancel();
    },
  };
}
