/** Scrolls a heading of a note's rendered text into view, smoothly unless reduced motion is preferred; false when the note shows no such heading. */
export function scrollToHeading(note: string, id: string, block: ScrollLogicalPosition): boolean {
  const root = document.querySelector(`[data-editor="${CSS.escape(note)}"]`);
  const heading = root?.querySelector(`#${CSS.escape(id)}`);
  if (!heading) return false;
  const reduced = window.matchMedia?.('(prefers-reduced-motion: reduce)').matches;
  heading.scrollIntoView({ block, behavior: reduced ? 'auto' : 'smooth' });
  return true;
}
