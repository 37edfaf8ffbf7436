/** The menu store: one context menu at a time. */
import { signal } from '@preact/signals';
import { RANK, registerLayer } from './layers';

export interface MenuItem {
  id?: string;
  label?: string;
  icon?: string;
  color?: string;
  kbd?: string;
  hint?: string;
  checked?: boolean;
  keep?: boolean;
  disabled?: boolean;
  danger?: boolean;
  separator?: boolean;
  group?: string;
  searchOnly?: boolean;
  run?: () => void;
}

export interface MenuOptions {
  label?: string;
  search?: string;
  minWidth?: number;
  back?: () => void;
}

export interface OpenMenu extends MenuOptions {
  items: MenuItem[];
  x: number;
  y: number;
  anchor?: HTMLElement;
  /** Tells one opening from the next. */
  seq: number;
}

export const menu = signal<OpenMenu | undefined>(undefined);
let release: (() => void) | undefined;
let returnTo: Element | null = null;
let seq = 0;

export function openMenu(at: HTMLElement | { x: number; y: number }, items: MenuItem[], options: MenuOptions = {}): void {
  closeMenu(false);
  returnTo = at instanceof HTMLElement ? at : document.activeElement;
  seq += 1;
  const open: OpenMenu =
    at instanceof HTMLElement
      ? { ...options, items, seq, anchor: at, x: at.getBoundingClientRect().left, y: at.getBoundingClientRect().bottom + 4 }
      : { ...options, items, seq, x: at.x, y: at.y };
  release = registerLayer(() => closeMenu(), RANK.menu);
  menu.value = open;
}

export function closeMenu(refocus = true): void {
  if (!menu.peek()) return;
  menu.value = undefined;
  release?.();
  release = undefined;
  const target = returnTo;
  returnTo = null;
  if (refocus && target instanceof HTMLElement && target.isConnected) target.focus();
}

/** Items whose run first gives the menu's focus back, so the action can move focus on its own. */
export function wrapMenuItems(items: MenuItem[]): MenuItem[] {
  return items.map((item) =>
    item.run
      ? {
          ...item,
          run: () => {
            returnTo = null;
            item.run!();
          },
        }
      : item,
  );
}

/** The items a menu lists for a search text (already normalised). */
export function filterMenu(items: MenuItem[], text: string, normalise: (t: string) => string): MenuItem[] {
  if (!text) return items.filter((item) => !item.searchOnly);
  const matches = (item: MenuItem) =>
    !!item.run &&
    !item.separator &&
    normalise(item.label ?? '').includes(text) &&
    (!item.searchOnly || [...text].length >= 2);
  const out: MenuItem[] = [];
  let heading: MenuItem | undefined;
  for (const item of items) {
    if (item.group !== undefined && !item.run) {
      heading = item;
      continue;
    }
    if (!matches(item)) continue;
    if (heading) {
      out.push(heading);
      heading = undefined;
    }
    out.push(item);
  }
  return out;
}

export const actionable = (item: MenuItem) => !!item.run && !item.separator && !item.disabled && !(item.group !== undefined && !item.run);
