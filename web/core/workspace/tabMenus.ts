/** The tab context menu and the pane actions menu. */
import { signal } from '@preact/signals';
import { openMenu, type MenuItem } from '../overlays/menu';
import { errorToast } from '../overlays/toasts';
import { PANE_LIMIT, roomForPane } from './paneLimit';
import { groups, isEmptyTab } from './tabs';
import {
  addContactPane, allContacts, detailsOpen, closeOtherPanesOf, closePaneAt, closeTab, closeTabs, focusMode, helpOpen, moveTab, newContact, newTab,
  openNewPane, revealInTree, setFocusMode, showSettings, tabs, togglePin,
} from './store';
import { openNoteWindow } from './desktop';

const ORDINAL = ['First', 'Second', 'Third'];

/** Tabs on their way to a note window: at most one request per note, and the tab shows it is busy. */
export const windowBound = signal<ReadonlySet<string>>(new Set());

/** Opens a note in a new window once at a time; "move" also removes the tab here once the window answered. */
export async function toWindow(id: string, move: boolean): Promise<void> {
  const opener = openNoteWindow;
  if (!opener || windowBound.peek().has(id)) return;
  windowBound.value = new Set(windowBound.peek()).add(id);
  try {
    await opener(id);
    if (move) {
      const model = tabs.peek();
      if (model.pinned.includes(id)) togglePin(id);
      await closeTab(id);
    }
  } catch (error) {
    errorToast(error);
  } finally {
    const rest = new Set(windowBound.peek());
    rest.delete(id);
    windowBound.value = rest;
  }
}

export function tabMenuItems(pane: number, id: string): MenuItem[] {
  const model = tabs.peek();
  const count = 1 + model.side.length;
  const items: MenuItem[] = [];
  for (let p = 0; p < count; p++) {
    if (p !== pane) items.push({ id: `move-${p + 1}`, label: `Move to pane ${p + 1}`, run: () => void moveTab(id, { pane: p, kind: 'move' }) });
  }
  const few = model.open.length < 2;
  items.push({
    id: 'move-new',
    label: 'Move to new pane',
    disabled: !roomForPane(count) || few,
    hint: !roomForPane(count) ? PANE_LIMIT.openNewPane : few ? 'Open another tab first.' : undefined,
    run: () => void moveTab(id, { pane: count - 1, kind: 'split', edge: 'after' }),
  });
  if (!isEmptyTab(id)) {
    const pinned = model.pinned.includes(id);
    items.push({ id: 'pin', label: pinned ? 'Unpin tab' : 'Pin tab', icon: 'pin', run: () => togglePin(id) });
    const visible = [model.pane1Note, ...model.side.map((p) => p.shown)].includes(id);
    const full = !roomForPane(count);
    items.push({
      id: 'side',
      label: 'Open in side pane',
      disabled: visible || full,
      hint: visible ? 'Already visible in a pane.' : full ? PANE_LIMIT.hint : undefined,
      run: () => void addContactPane(id),
    });
    if (openNoteWindow) {
      items.push({ separator: true });
      items.push({ id: 'window', label: 'Open in new window', run: () => void toWindow(id, false) });
      items.push({ id: 'move-window', label: 'Move to new window', run: () => void toWindow(id, true) });
    }
  }
  return items;
}

export function openTabMenu(at: HTMLElement | { x: number; y: number }, pane: number, id: string): void {
  openMenu(at, tabMenuItems(pane, id), { label: 'Tab actions' });
}

export function paneMenuItems(pane: number): MenuItem[] {
  const model = tabs.peek();
  const group = groups(model)[pane] ?? { ids: [] };
  const pinned = new Set(model.pinned);
  const unpinned = group.ids.filter((id) => !pinned.has(id));
  const activeAt = group.active ? group.ids.indexOf(group.active) : -1;
  const count = 1 + model.side.length;
  const items: MenuItem[] = [
    { id: 'new-tab', label: 'New tab', icon: 'plus', kbd: 'mod+t', run: () => void newTab(pane) },
    { id: 'new-contact', label: 'New contact', icon: 'note', kbd: 'mod+n', run: newContact },
    {
      id: 'new-pane',
      label: 'Open new pane',
      disabled: !roomForPane(count),
      hint: roomForPane(count) ? undefined : PANE_LIMIT.openNewPane,
      run: () => void openNewPane(),
    },
  ];
  if (openNoteWindow && group.active && !isEmptyTab(group.active)) {
    const active = group.active;
    items.push({ id: 'window', label: 'Open active tab in new window', run: () => void toWindow(active, false) });
  }
  const others = unpinned.filter((id) => id !== group.active);
  items.push({ separator: true });
  items.push({
    id: 'close-others',
    label: 'Close other tabs',
    disabled: !group.active || others.length === 0,
    hint: !group.active ? 'No active note tab.' : others.length === 0 ? 'No other unpinned tabs.' : undefined,
    run: () => void closeTabs(pane, 'others'),
  });
  const right = group.ids.slice(activeAt + 1).filter((id) => !pinned.has(id));
  items.push({
    id: 'close-right',
    label: 'Close tabs to the right',
    disabled: right.length === 0,
    hint: right.length === 0 ? 'No unpinned tabs to the right.' : undefined,
    run: () => void closeTabs(pane, 'right'),
  });
  items.push({
    id: 'close-unpinned',
    label: 'Close all unpinned tabs',
    disabled: unpinned.length === 0,
    hint: unpinned.length === 0 ? 'No unpinned tabs.' : undefined,
    run: () => void closeTabs(pane, 'unpinned'),
  });
  if (count > 1) {
    items.push({ id: 'close-pane', label: 'Close pane', hint: 'Move its tabs into another pane', run: () => void closePaneAt(pane) });
    items.push({ id: 'close-other-panes', label: 'Close other panes', hint: 'Keep all tabs in this pane', run: () => void closeOtherPanesOf(pane) });
  }
  items.push({ separator: true });
  items.push({
    id: 'focus-mode',
    label: focusMode.peek() ? 'Exit focus mode' : 'Enter focus mode',
    kbd: 'mod+alt+shift+f',
    run: () => setFocusMode(!focusMode.peek()),
  });
  items.push({ id: 'help', label: 'Keyboard shortcuts', kbd: 'f1', icon: 'keyboard', run: () => (helpOpen.value = true) });
  items.push({ id: 'all', label: 'All contacts', kbd: 'mod+alt+a', run: allContacts });
  items.push({ id: 'settings', label: 'Settings', icon: 'cog', kbd: 'mod+comma', run: () => void showSettings() });
  // A page action the menu already offers under the same id (the overview's "New contact") is not listed twice.
  const offered = new Set(items.map((item) => item.id));
  for (const extra of paneMenuExtras) items.push(...extra().filter((item) => !item.id || !offered.has(item.id)));
  return items;
}

/** The vault's "Back up" and "Lock" entries, added by the shell root. */
export const paneMenuExtras: (() => MenuItem[])[] = [];

export function openPaneMenu(anchor: HTMLElement, pane: number): void {
  openMenu(anchor, paneMenuItems(pane), { label: `${ORDINAL[pane] ?? ''} pane actions` });
}

/** Entries features add to the note menu for the contact it shows. */
export const noteMenuExtras: ((note: string) => MenuItem[])[] = [];
/** Feature entries that open the note menu, and the groups the others fall into, by entry id. */
const LEADING_EXTRAS = ['bookmark'];
const EXTRA_GROUPS = [['add-property', 'add-files', 'new-handwriting'], ['outline', 'history']];

/** The note menu of pane 1: what the workspace offers for the contact it shows. */
export function noteMenuItems(note: string): MenuItem[] {
  const model = tabs.peek();
  const pinned = model.pinned.includes(note);
  const full = !roomForPane(1 + model.side.length);
  // Features add entries in the order they register; the menu groups them by what they do.
  const extra = noteMenuExtras.flatMap((entries) => entries(note)).filter((item) => item.id);
  const taken = (ids: readonly string[]) => extra.filter((item) => ids.includes(item.id!));
  const lead = taken(LEADING_EXTRAS);
  const groups = EXTRA_GROUPS.map(taken).filter((group) => group.length > 0);
  const grouped = new Set([...LEADING_EXTRAS, ...EXTRA_GROUPS.flat()]);
  const rest = extra.filter((item) => !grouped.has(item.id!));
  const items: MenuItem[] = [
    ...lead,
    { id: 'pin', label: pinned ? 'Unpin tab' : 'Pin tab', icon: 'pin', run: () => togglePin(note) },
    { separator: true },
    {
      id: 'add-pane',
      label: 'Add contact pane',
      disabled: full,
      hint: full ? PANE_LIMIT.hint : undefined,
      run: () => void addContactPane(),
    },
  ];
  if (openNoteWindow) items.push({ id: 'window', label: 'Open in new window', run: () => void toWindow(note, false) });
  items.push({ id: 'details', label: 'Contact details', icon: 'details', kbd: 'mod+alt+backslash', run: () => (detailsOpen.value = true) });
  items.push({ id: 'reveal', label: 'Reveal in file tree', icon: 'folder', run: () => revealInTree(note) });
  for (const group of groups) items.push({ separator: true }, ...group);
  items.push(...rest);
  const extras = paneMenuExtras.flatMap((extra) => extra()).filter((item) => item.id !== 'lock');
  if (extras.length > 0) items.push({ separator: true }, ...extras);
  return items;
}

export function openNoteMenu(anchor: HTMLElement, note: string): void {
  openMenu(anchor, noteMenuItems(note), { label: 'Contact actions' });
}
