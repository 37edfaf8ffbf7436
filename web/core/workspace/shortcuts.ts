/** The workspace's capturing shortcut handler: the fixed table, with overlays taking precedence. */
import { isTextField, normaliseKey } from '../keys/combo';
import { lockCovered } from '../keys/dispatcher';
import { shortcutFor } from '../keys/shortcuts';
import { layers, RANK } from '../overlays/layers';

export type ShortcutAction = () => boolean | void | Promise<unknown>;

export interface ShortcutContext {
  actions: Record<string, ShortcutAction>;
  /** The feature area takes no input (a vault dialog is up). */
  inert(): boolean;
  helpOpen(): boolean;
  paletteOpen(): boolean;
  closePalette(): void;
  openHelp(): void;
  /** The note editor's format guide is open. */
  formatGuideOpen?(): boolean;
}

const OVERLAY_RANKS = new Set<number>([RANK.sheet, RANK.palette, RANK.dialog, RANK.picker, RANK.menu]);

export function overlayOpen(ctx: ShortcutContext): boolean {
  return ctx.helpOpen() || ctx.paletteOpen() || layers.peek().some((l) => OVERLAY_RANKS.has(l.rank));
}

function consume(event: KeyboardEvent): void {
  event.preventDefault();
  event.stopPropagation();
}

export function handleShortcut(event: KeyboardEvent, ctx: ShortcutContext): void {
  if (event.defaultPrevented || event.isComposing || event.key === 'Dead' || event.getModifierState?.('AltGraph')) return;
  if (ctx.inert() || lockCovered()) return;
  const shortcut = shortcutFor(normaliseKey(event));
  if (!shortcut) return;
  const active = document.activeElement;
  // The key counts as typed in a text field when it was sent to one, even if focus has moved since:
  // the field's own undo and the operation undo must never both run.
  const target = event.target instanceof Element ? event.target : null;
  const inText = isTextField(active) || isTextField(target);
  if ((shortcut.id === 'undo' || shortcut.id === 'redo') && inText) return;
  if (shortcut.id === 'rename') {
    const inPane = active?.closest('[data-tab-pane]');
    if (!inPane || (inText && !active?.matches('[data-note-title]'))) return;
  }
  if (shortcut.id === 'search' && ctx.paletteOpen()) {
    consume(event);
    ctx.closePalette();
    return;
  }
  if (shortcut.id === 'help') {
    consume(event);
    if (!overlayOpen(ctx)) ctx.openHelp();
    return;
  }
  if (overlayOpen(ctx) || ctx.formatGuideOpen?.()) {
    consume(event);
    return;
  }
  const action = ctx.actions[shortcut.id];
  if (!action) return;
  const answer = action();
  if (answer !== false) consume(event);
}
