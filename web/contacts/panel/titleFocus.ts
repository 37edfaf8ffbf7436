// F2, "Edit the active contact title": the shell finds a title inside the pane
// that has focus, but beside the overview the active contact's panel is in the
// details sidebar. Each contact panel offers its title here, by contact id.

const titles = new Map<string, () => void>();

/** Offers a panel's title to F2; returns its withdrawal. */
export function offerTitle(id: string, focus: () => void): () => void {
  titles.set(id, focus);
  return () => {
    if (titles.get(id) === focus) titles.delete(id);
  };
}

/** Focuses the title of the contact's open panel; false when none is open. */
export function focusTitle(id: string): boolean {
  const focus = titles.get(id);
  focus?.();
  return focus !== undefined;
}
