/**
 * The window's one workspace: its layout, its tabs and panes, focus targets and readiness, wired to
 * the router and the data layer. Views and actions use the names exported here.
 */
import { computed, signal } from '@preact/signals';
import { routes } from '../../data/model/routes';
import { router } from '../router';
import { isNotesRoute } from '../router/route';
import { errorToast, toast } from '../overlays/toasts';
import { flush, noteOf, noteTitle, pref, routeOf, setPref, state } from './data';
import { FocusTargets } from './focus';
import { narrow, phone, windowWidth } from './layout';
import { DETAILS_WIDTH, paneRoom, panesFit, RAIL_WIDTH } from './paneWidths';
import { sizeOf } from './regions';
import { PaneStore } from './panes';
import { Readiness } from './ready';
import { ShellLayout } from './shellLayout';

export type { Panel } from './shellLayout';
export { readPins, newEmptyId } from './panes';

export const focusTargets = new FocusTargets();

export const layout = new ShellLayout({
  route: computed(() => router.loc.value.route),
  go: (hash) => router.go(hash),
  phone,
  setPref,
  flush,
  showError: errorToast,
  focus: focusTargets,
  activeElement: () => document.activeElement,
});

/** The pane row's width as last measured; 0 until it has been laid out. */
export const paneRowWidth = signal(0);

/** The width the panes share; the phone layout stacks them, so they always fit there. */
export const roomForPanes = computed(() => {
  if (phone.value) return Number.POSITIVE_INFINITY;
  if (paneRowWidth.value > 0) return paneRowWidth.value;
  // Not laid out yet: what the window leaves beside the rail and the sidebars.
  const width = windowWidth.value;
  const tree = sizeOf('tree', width);
  return paneRoom({
    window: width,
    rail: layout.focusMode.value ? 0 : RAIL_WIDTH,
    sidebar: layout.sidebarVisible.value && !tree.collapsed ? tree.width : 0,
    // The narrow layout floats the details sidebar over the panes.
    details: layout.detailsOpen.value && !narrow.value ? DETAILS_WIDTH : 0,
  });
});

export const panes = new PaneStore({
  fits: (count) => panesFit(roomForPanes.peek(), count),
  state,
  hash: router.hash,
  go: (hash) => router.go(hash),
  routeOf,
  live: (s, id) => {
    const note = noteOf(s, id);
    return note !== null && !note.archived;
  },
  noteTitle,
  pref,
  setPref,
  flush,
  focus: focusTargets,
  layout,
});

export const readiness = new Readiness();

export const {
  settingsOpen, focusMode, sidebarPanel, sidebarHidden, phoneSidebarOpen, detailsOpen, helpOpen, paletteOpener, sidebarWanted, sidebarVisible,
  setFocusMode, toggleSidebar, choosePanel, revealInTree, showSettings, closeSettings,
} = layout;

export const {
  tabs, workspaceError, announcement, paneCount, announce, flushed, restorePins, followRoute, newTab, selectTab, openNote, closeTab, closeTabs,
  moveTab, reorder, togglePin, cycleTab, closePaneAt, closeOtherPanesOf, addContactPane, openNewPane, toggleSplit, focusPane, tabLabel,
} = panes;

export const { ready, whenReady } = readiness;

/** "New contact": the contact overview opens its new-contact panel. */
export function newContact(): void {
  if (!isNotesRoute(router.loc.peek().route)) router.go(routes.library());
  requestAnimationFrame(() => dispatchEvent(new CustomEvent('brem-new-contact', { detail: {} })));
}

export function allContacts(): void {
  router.go(routes.library());
  requestAnimationFrame(() => focusPane(0));
}

export { toast };
