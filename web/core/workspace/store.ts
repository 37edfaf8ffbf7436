/**
 * The window's one workspace: its layout, its tabs and panes, focus targets and readiness, wired to
 * the router and the data layer. Views and actions use the names exported here.
 */
import { computed } from '@preact/signals';
import { routes } from '../../data/model/routes';
import { router } from '../router';
import { isNotesRoute } from '../router/route';
import { errorToast, toast } from '../overlays/toasts';
import { flush, noteOf, noteTitle, pref, routeOf, setPref, state } from './data';
import { FocusTargets } from './focus';
import { phone } from './layout';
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

export const panes = new PaneStore({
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
  setFocusMode, toggleSidebar, choosePanel, showSettings, closeSettings,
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
