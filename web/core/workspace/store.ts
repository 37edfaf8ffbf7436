/** The workspace shell's state and the actions tabs, panes, rail and shortcuts call. */
import { batch, computed, signal } from '@preact/signals';
import { router } from '../router';
import { isNotesRoute } from '../router/route';
import { errorToast, toast } from '../overlays/toasts';
import {
  addSidePane, applyGroups, closeMany, closeOtherPanes, closePane, closeTab as closeTabIn, cycle, emptyModel, groups, isEmptyTab, moveTab as moveTabIn,
  newTab as newTabIn, reorderTab, select, setPinned, shownIn, showInPane1, spareNote, type CloseMany, type MoveTarget, type Outcome,
  type Result, type TabsModel,
} from './tabs';
import { phone } from './layout';
import { flush, noteOf, noteTitle, pref, routeOf, setPref, state } from './data';

export type Panel = 'files' | 'recent' | 'bookmarks';

export const tabs = signal<TabsModel>(emptyModel());
export const settingsOpen = signal(false);
export const focusMode = signal(false);
export const sidebarPanel = signal<Panel>('files');
export const sidebarHidden = signal(false);
export const phoneSidebarOpen = signal(false);
export const detailsOpen = signal(false);
export const helpOpen = signal(false);
/** Opens the search palette for the active pane; absent until the palette is installed. */
export const paletteOpener = signal<(() => void) | undefined>(undefined);
/** The workspace's alert line; cleared by the next successful flush. */
export const workspaceError = signal('');
/** Polite announcements (tab moves, rail moves). */
export const announcement = signal('');

export const paneCount = computed(() => 1 + tabs.value.side.length);

export function announce(text: string): void {
  // Re-announce identical texts by clearing first.
  announcement.value = '';
  queueMicrotask(() => (announcement.value = text));
}

/** Flushes pending edits; on failure shows the message and answers false. */
export async function flushed(): Promise<boolean> {
  try {
    await flush();
    workspaceError.value = '';
    return true;
  } catch (error) {
    workspaceError.value = error instanceof Error ? error.message : String(error);
    return false;
  }
}

export const LIBRARY = '#/notes?library=all';

function focusTab(id: string | undefined): void {
  if (!id) return;
  requestAnimationFrame(() => {
    const el = document.querySelector<HTMLElement>(`[data-tab-id="${CSS.escape(id)}"][aria-selected="true"]`);
    el?.focus();
  });
}

/** Applies an operation's outcome: the model, pane 1's route, focus and the announcement. */
function apply(result: Result): boolean {
  if ('error' in result) {
    workspaceError.value = result.error;
    return false;
  }
  commit(result);
  return true;
}

function commit(outcome: Outcome): void {
  // Navigate first: a new address clears pane 1's override, which the outcome then sets again.
  const pane1 = outcome.pane1;
  if ('note' in pane1) router.go(`${routeOf(state.peek(), pane1.note)}?view=pane`);
  else if ('library' in pane1) {
    if (router.hash.peek() !== LIBRARY) router.go(LIBRARY);
  }
  batch(() => {
    tabs.value = 'note' in pane1 ? showInPane1(outcome.model, pane1.note) : outcome.model;
    workspaceError.value = '';
  });
  storePins();
  focusTab(outcome.focus);
  if (outcome.announce) announce(outcome.announce);
}

let storedPins = '';
function storePins(): void {
  const pins = tabs.peek().pinned.filter((id) => !isEmptyTab(id));
  const text = JSON.stringify(pins);
  if (text === storedPins) return;
  storedPins = text;
  setPref('notes.pinned', pins);
}

const PIN_ID = /^[a-z]+:[^\s]{1,200}$/;

/** Pinned ids as stored: distinct well-formed ids, else none. */
export function readPins(value: unknown): string[] {
  if (!Array.isArray(value) || !value.every((id) => typeof id === 'string' && PIN_ID.test(id))) return [];
  return new Set(value).size === value.length ? (value as string[]) : [];
}

/** Restores the pinned tabs whose notes exist and are not archived. */
export function restorePins(): void {
  const s = state.peek();
  const pins = readPins(pref('notes.pinned')).filter((id) => {
    const note = noteOf(s, id);
    return note !== null && !note.archived;
  });
  storedPins = JSON.stringify(readPins(pref('notes.pinned')));
  tabs.value = { ...emptyModel(), open: [...pins], pinned: [...pins] };
}

/** The route changed: pane 1 follows it and the settings panel closes. */
export function followRoute(note: string | undefined): void {
  const before = tabs.peek();
  tabs.value = showInPane1(before, note);
}

export function newEmptyId(): string {
  return `note:empty-${crypto.randomUUID().toLowerCase()}`;
}

export async function newTab(pane = tabs.peek().active): Promise<void> {
  if (!(await flushed())) return;
  settingsOpen.value = false;
  commit(newTabIn(tabs.peek(), pane, newEmptyId()));
}

export async function selectTab(pane: number, id: string): Promise<void> {
  if (!(await flushed())) return;
  apply(select(tabs.peek(), pane, id));
}

/** Opens a note in the active pane (from lists, search and links); an empty tab there gives way. */
export async function openNote(id: string, pane = tabs.peek().active): Promise<void> {
  if (!(await flushed())) return;
  const model = tabs.peek();
  const shown = shownIn(model, pane);
  const result = select(model, pane, id);
  if ('error' in result) return void apply(result);
  if (shown && isEmptyTab(shown)) {
    const without = (ids: string[]) => ids.filter((t) => t !== shown);
    result.model = {
      ...result.model,
      open: without(result.model.open),
      override1: result.model.override1 === shown ? undefined : result.model.override1,
      side: result.model.side.map((p) => ({ ...p, ids: without(p.ids) })),
    };
  }
  commit(result);
}

export async function closeTab(id: string): Promise<void> {
  const model = tabs.peek();
  if (model.pinned.includes(id)) {
    workspaceError.value = 'Unpin this tab before closing it.';
    return;
  }
  if (!(await flushed())) return;
  apply(closeTabIn(tabs.peek(), id));
}

export async function closeTabs(pane: number, mode: CloseMany): Promise<void> {
  if (!(await flushed())) return;
  const result = closeMany(tabs.peek(), pane, mode);
  if ('error' in result && result.error === 'no-tabs') {
    const id = newEmptyId();
    commit(newTabIn({ ...emptyModel(), pinned: [] }, 0, id));
    return;
  }
  apply(result);
}

export async function moveTab(id: string, target: MoveTarget): Promise<boolean> {
  if (!(await flushed())) return false;
  return apply(moveTabIn(tabs.peek(), id, target));
}

export async function reorder(id: string, to: number): Promise<void> {
  const result = reorderTab(tabs.peek(), id, to);
  if ('error' in result) return void apply(result);
  tabs.value = result.model;
  storePins();
  focusTab(id);
  announce(`Moved ${tabLabel(id)} to ${result.announce}`);
}

export function togglePin(id: string): void {
  const model = tabs.peek();
  tabs.value = setPinned(model, id, !model.pinned.includes(id));
  storePins();
}

export async function cycleTab(step: 1 | -1): Promise<boolean> {
  const next = cycle(tabs.peek(), step);
  if (!next) return false;
  await selectTab(tabs.peek().active, next);
  return true;
}

export async function closePaneAt(pane: number): Promise<void> {
  if (!(await flushed())) return;
  apply(closePane(tabs.peek(), pane));
}

export async function closeOtherPanesOf(pane: number): Promise<void> {
  if (!(await flushed())) return;
  apply(closeOtherPanes(tabs.peek(), pane));
}

/** "Add contact pane": a second or third pane with the given note, or a spare one. */
export async function addContactPane(note?: string): Promise<void> {
  const model = tabs.peek();
  if (model.side.length >= 2) {
    workspaceError.value = 'Three contact panes are already open.';
    return;
  }
  // Nothing to pair with pane 1: let the user find the contact for the new pane.
  const search = paletteOpener.peek();
  if (!note && !model.pane1Note && search) {
    search();
    return;
  }
  const chosen = note ?? spareNote(model);
  if (!chosen) {
    workspaceError.value = 'Choose a different note for this pane.';
    return;
  }
  if (!(await flushed())) return;
  apply(addSidePane(tabs.peek(), chosen));
}

/** "Open new pane": a pane with a new empty tab. */
export async function openNewPane(): Promise<void> {
  const model = tabs.peek();
  if (model.side.length >= 2) {
    workspaceError.value = 'Up to three panes are open.';
    return;
  }
  if (!(await flushed())) return;
  const id = newEmptyId();
  const list = groups(model);
  list.push({ ids: [id], active: id });
  commit(applyGroups(model, list, list.length - 1, true));
}

/** Ctrl/⌘+Shift+\: closes the side panes when there are any, else adds one. */
export async function toggleSplit(): Promise<void> {
  const model = tabs.peek();
  if (model.side.length > 0) {
    if (!(await flushed())) return;
    const all = groups(model);
    const first = all[0]!;
    commit(applyGroups(model, [{ ids: all.flatMap((g) => g.ids), active: first.active }], 0, true));
    return;
  }
  const spare = spareNote(model);
  if (spare) await addContactPane(spare);
  else await openNewPane();
}

export function focusPane(pane: number): boolean {
  if (pane > tabs.peek().side.length) return false;
  tabs.value = { ...tabs.peek(), active: pane };
  const surface = document.querySelector<HTMLElement>(`[data-tab-pane="${pane + 1}"] .pane-body`);
  surface?.focus();
  return true;
}

export function tabLabel(id: string): string {
  return isEmptyTab(id) ? 'New tab' : noteTitle(state.peek(), id);
}

export function setFocusMode(on: boolean): void {
  focusMode.value = on;
  setPref('notes.focus', on);
}

export function toggleSidebar(): void {
  if (focusMode.peek()) {
    setFocusMode(false);
    sidebarHidden.value = false;
    return;
  }
  if (phone.peek()) {
    sidebarHidden.value = false;
    phoneSidebarOpen.value = !phoneSidebarOpen.peek();
    return;
  }
  sidebarHidden.value = !sidebarHidden.peek();
}

/** Shows a sidebar panel; the tool of the panel already shown hides the sidebar. */
export function choosePanel(panel: Panel, focusSearch = false): void {
  const shown = sidebarVisible.peek() && sidebarPanel.peek() === panel;
  if (shown && !focusSearch) {
    sidebarHidden.value = true;
    return;
  }
  batch(() => {
    settingsOpen.value = false;
    sidebarPanel.value = panel;
    sidebarHidden.value = false;
    phoneSidebarOpen.value = true;
  });
  if (focusMode.peek()) setFocusMode(false);
  if (!isNotesRoute(router.loc.peek().route)) router.go('#/notes');
  if (focusSearch) requestAnimationFrame(() => document.querySelector<HTMLElement>('#notes-folders input[type=search]')?.focus());
}

/** The sidebar would show on a wide window. */
export const sidebarWanted = computed(
  () => !settingsOpen.value && isNotesRoute(router.loc.value.route) && !focusMode.value && !sidebarHidden.value,
);

export const sidebarVisible = computed(() => sidebarWanted.value && (!phone.value || phoneSidebarOpen.value));

let returnFromSettings: Element | null = null;
let openingSettings = false;

export async function showSettings(): Promise<void> {
  if (openingSettings || settingsOpen.peek()) return;
  openingSettings = true;
  returnFromSettings = document.activeElement;
  try {
    await flush();
    settingsOpen.value = true;
  } catch (error) {
    errorToast(error);
  } finally {
    openingSettings = false;
  }
}

export function closeSettings(): void {
  if (!settingsOpen.peek()) return;
  settingsOpen.value = false;
  const back = returnFromSettings;
  returnFromSettings = null;
  requestAnimationFrame(() => {
    if (back instanceof HTMLElement && back.isConnected) back.focus();
    else document.getElementById('main')?.focus();
  });
}

/** Whether the workspace has started; note windows wait for it before showing their note. */
export const ready = signal(false);
const READY_POLL_MS = 20;
const READY_POLLS = 250;

/** Waits for the workspace to be ready, polling every 20 ms up to 250 times. */
export function whenReady(): Promise<void> {
  return new Promise((resolve, reject) => {
    let polls = 0;
    const check = () => {
      if (ready.peek()) return resolve();
      if (++polls > READY_POLLS) return reject(new Error('The note window could not finish opening'));
      setTimeout(check, READY_POLL_MS);
    };
    check();
  });
}

/** "New contact": the contact overview opens its new-contact panel. */
export function newContact(): void {
  if (!isNotesRoute(router.loc.peek().route)) router.go(LIBRARY);
  requestAnimationFrame(() => dispatchEvent(new CustomEvent('brem-new-contact', { detail: {} })));
}

export function allContacts(): void {
  router.go(LIBRARY);
  requestAnimationFrame(() => focusPane(0));
}

export { toast };
