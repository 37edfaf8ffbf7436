// The marks a drag leaves on the page: the document's dragging mode, the
// elements showing dragged records, dimmed and hovered containers, and the
// short highlight of dropped rows. All of them go when the drag ends.

export type DragMode = 'move' | 'none' | 'refused' | 'resize';

export function setMode(mode: DragMode | undefined): void {
  const root = document.documentElement;
  if (mode) root.dataset.dndMode = mode;
  else delete root.dataset.dndMode;
}

export function setLifted(lifted: boolean): void {
  const root = document.documentElement;
  if (lifted) root.dataset.dndLifted = '';
  else delete root.dataset.dndLifted;
}

function byIds(ids: readonly string[]): HTMLElement[] {
  const wanted = new Set(ids);
  return [...document.querySelectorAll<HTMLElement>('[data-dnd-id]')].filter((el) => wanted.has(el.dataset.dndId!));
}

export function markSources(ids: readonly string[]): void {
  for (const element of byIds(ids)) element.dataset.dndSource = '';
}

/** Dims the containers whose target does not take the dragged records. */
export function dimContainers(takes: (container: HTMLElement) => boolean): void {
  for (const container of document.querySelectorAll<HTMLElement>('[data-dnd-target]')) {
    if (!takes(container)) container.dataset.dndDim = '';
  }
}

let over: HTMLElement | undefined;

export function markOver(container: HTMLElement | undefined, refused = false): void {
  if (over && over !== container) delete over.dataset.dndOver;
  over = container;
  if (container) container.dataset.dndOver = refused ? 'refused' : 'allowed';
}

export function clearMarks(): void {
  markOver(undefined);
  setMode(undefined);
  setLifted(false);
  for (const element of document.querySelectorAll<HTMLElement>('[data-dnd-source], [data-dnd-dim]')) {
    delete element.dataset.dndSource;
    delete element.dataset.dndDim;
  }
}

/** Highlights the rows of dropped records for a moment. */
export function highlightDropped(ids: readonly string[], ms: number): void {
  if (ms <= 0) return;
  const rows = byIds(ids);
  for (const row of rows) row.dataset.dndDropped = '';
  setTimeout(() => {
    for (const row of rows) delete row.dataset.dndDropped;
  }, ms);
}
