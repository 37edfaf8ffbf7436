/** F6 and Shift+F6: move focus between the app's regions. */

const REGIONS = [
  '.rail',
  '#notes-folders',
  '[data-tab-pane="1"] .tab-strip',
  '[data-tab-pane="1"] .pane-body',
  '[data-tab-pane="2"] .tab-strip',
  '[data-tab-pane="2"] .pane-body',
  '[data-tab-pane="3"] .tab-strip',
  '[data-tab-pane="3"] .pane-body',
  '.details',
  '.settings-page',
];

function visible(el: HTMLElement): boolean {
  if (!el.isConnected || el.closest('[inert], [hidden]')) return false;
  if (el.getClientRects().length === 0) return false;
  return getComputedStyle(el).visibility !== 'hidden';
}

const FOCUSABLE = 'input:not([disabled]), button:not([disabled]), a[href], [tabindex="0"]';

function accept(region: HTMLElement): boolean {
  const candidates = [
    region.querySelector<HTMLElement>('[data-note-editor]'),
    region.querySelector<HTMLElement>('[role=tab][aria-selected="true"]'),
    region.querySelector<HTMLElement>('input[type=search]'),
    ...region.querySelectorAll<HTMLElement>(FOCUSABLE),
  ];
  if (region.matches('.pane-body')) candidates.push(region);
  for (const el of candidates) {
    if (!el || !visible(el)) continue;
    el.focus();
    if (region.contains(document.activeElement)) return true;
  }
  return false;
}

export function cycleRegion(step: 1 | -1): boolean {
  const regions = REGIONS.flatMap((sel) => [...document.querySelectorAll<HTMLElement>(sel)]).filter(visible);
  if (regions.length === 0) return false;
  const current = regions.findIndex((r) => r.contains(document.activeElement));
  for (let i = 1; i <= regions.length; i++) {
    const next = regions[(current + step * i + regions.length * 2) % regions.length]!;
    if (accept(next)) return true;
  }
  return false;
}
