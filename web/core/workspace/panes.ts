/** The window's tabs and panes, and the actions that change them; every action saves pending edits first. */
import { batch, computed, signal, type ReadonlySignal } from '@preact/signals';
import { routes } from '../../data/model/routes';
import type { WorkspaceState } from '../../data/types';
import type { FocusTargets } from './focus';
import { PANE_LIMIT, roomForPane } from './paneLimit';
import { NO_ROOM_FOR_PANE } from './paneWidths';
import type { ShellLayout } from './shellLayout';
import {
  addSidePane, applyGroups, closeMany, closeOtherPanes, closePane, closeTab, cycle, emptyModel, groups, isEmptyTab, moveTab, newTab,
  reorderTab, select, setPinned, shownIn, showInPane1, spareNote, type CloseMany, type MoveTarget, type Outcome, type Result,
  type TabsModel,
} from './tabs';

export interface PaneStoreDeps {
  state: ReadonlySignal<WorkspaceState>;
  hash: ReadonlySignal<string>;
  go(hash: string): void;
  /** The route of a record in the given state. */
  routeOf(state: WorkspaceState, id: string): string;
  /** Whether a note exists and is not archived. */
  live(state: WorkspaceState, id: string): boolean;
  noteTitle(state: WorkspaceState, id: string): string;
  pref(key: string): unknown;
  setPref(key: string, value: unknown): void;
  /** Saves pending edits; fails with the message to show. */
  flush(): Promise<void>;
  focus: FocusTargets;
  layout: Pick<ShellLayout, 'settingsOpen' | 'paletteOpener'>;
  /** Whether this many panes fit the window, each at least its minimum width. */
  fits(panes: number): boolean;
  newEmptyId?: () => string;
}

const PIN_ID = /^[a-z]+:[^\s]{1,200}$/;

/** Pinned ids as stored: distinct well-formed ids, else none. */
export function readPins(value: unknown): string[] {
  if (!Array.isArray(value) || !value.every((id) => typeof id === 'string' && PIN_ID.test(id))) return [];
  return new Set(value).size === value.length ? (value as string[]) : [];
}

export function newEmptyId(): string {
  return `note:empty-${crypto.randomUUID().toLowerCase()}`;
}

export class PaneStore {
  readonly tabs = signal<TabsModel>(emptyModel());
  /** The workspace's alert line; cleared by the next successful flush. */
  readonly workspaceError = signal('');
  /** Polite announcements (tab moves, rail moves). */
  readonly announcement = signal('');
  readonly paneCount = computed(() => 1 + this.tabs.value.side.length);
  /** The pins as last stored, so that an unchanged set is not written again. */
  private storedPins = '';
  private readonly emptyId: () => string;

  constructor(private readonly deps: PaneStoreDeps) {
    this.emptyId = deps.newEmptyId ?? newEmptyId;
  }

  readonly announce = (text: string): void => {
    // Re-announce identical texts by clearing first.
    this.announcement.value = '';
    queueMicrotask(() => (this.announcement.value = text));
  };

  /** Flushes pending edits; on failure shows the message and answers false. */
  readonly flushed = async (): Promise<boolean> => {
    try {
      await this.deps.flush();
      this.workspaceError.value = '';
      return true;
    } catch (error) {
      this.workspaceError.value = error instanceof Error ? error.message : String(error);
      return false;
    }
  };

  /** Applies an operation's outcome, or shows its refusal; a pane that does not fit the window is refused. */
  private apply(result: Result): boolean {
    if ('error' in result) {
      this.workspaceError.value = result.error;
      return false;
    }
    const count = 1 + result.model.side.length;
    if (count > this.paneCount.peek() && !this.deps.fits(count)) {
      this.workspaceError.value = NO_ROOM_FOR_PANE;
      return false;
    }
    this.commit(result);
    return true;
  }

  private commit(outcome: Outcome): void {
    // Navigate first: a new address clears pane 1's override, which the outcome then sets again.
    const pane1 = outcome.pane1;
    if ('note' in pane1) this.deps.go(`${this.deps.routeOf(this.deps.state.peek(), pane1.note)}?view=pane`);
    else if ('library' in pane1 && this.deps.hash.peek() !== routes.library()) this.deps.go(routes.library());
    batch(() => {
      this.tabs.value = 'note' in pane1 ? showInPane1(outcome.model, pane1.note) : outcome.model;
      this.workspaceError.value = '';
    });
    this.storePins();
    if (outcome.focus) this.deps.focus.request(`tab:${outcome.focus}`);
    if (outcome.announce) this.announce(outcome.announce);
  }

  private storePins(): void {
    const pins = this.tabs.peek().pinned.filter((id) => !isEmptyTab(id));
    const text = JSON.stringify(pins);
    if (text === this.storedPins) return;
    this.storedPins = text;
    this.deps.setPref('notes.pinned', pins);
  }

  /** Restores the pinned tabs whose notes exist and are not archived. */
  readonly restorePins = (): void => {
    const stored = readPins(this.deps.pref('notes.pinned'));
    const s = this.deps.state.peek();
    const pins = stored.filter((id) => this.deps.live(s, id));
    this.storedPins = JSON.stringify(stored);
    this.tabs.value = { ...emptyModel(), open: [...pins], pinned: [...pins] };
  };

  /** The route changed: pane 1 follows it; a note shown alone in its pane keeps a tab. */
  readonly followRoute = (note: string | undefined, ownTab: boolean): void => {
    const model = this.tabs.peek();
    if (note === model.pane1Note && (!note || !ownTab || model.open.includes(note))) return;
    this.tabs.value = showInPane1(model, note, ownTab);
  };

  readonly newTab = async (pane = this.tabs.peek().active): Promise<void> => {
    if (!(await this.flushed())) return;
    this.deps.layout.settingsOpen.value = false;
    this.commit(newTab(this.tabs.peek(), pane, this.emptyId()));
  };

  readonly selectTab = async (pane: number, id: string): Promise<void> => {
    if (!(await this.flushed())) return;
    this.apply(select(this.tabs.peek(), pane, id));
  };

  /** Opens a note in the active pane (from lists, search and links); an empty tab there gives way. */
  readonly openNote = async (id: string, pane = this.tabs.peek().active): Promise<void> => {
    if (!(await this.flushed())) return;
    const model = this.tabs.peek();
    const shown = shownIn(model, pane);
    const result = select(model, pane, id);
    if ('error' in result) return void this.apply(result);
    if (shown && isEmptyTab(shown)) {
      const without = (ids: string[]) => ids.filter((t) => t !== shown);
      result.model = {
        ...result.model,
        open: without(result.model.open),
        override1: result.model.override1 === shown ? undefined : result.model.override1,
        side: result.model.side.map((p) => ({ ...p, ids: without(p.ids) })),
      };
    }
    this.commit(result);
  };

  readonly closeTab = async (id: string): Promise<void> => {
    if (this.tabs.peek().pinned.includes(id)) {
      this.workspaceError.value = 'Unpin this tab before closing it.';
      return;
    }
    if (!(await this.flushed())) return;
    this.apply(closeTab(this.tabs.peek(), id));
  };

  readonly closeTabs = async (pane: number, mode: CloseMany): Promise<void> => {
    if (!(await this.flushed())) return;
    const result = closeMany(this.tabs.peek(), pane, mode);
    if ('error' in result && result.error === 'no-tabs') {
      this.commit(newTab({ ...emptyModel(), pinned: [] }, 0, this.emptyId()));
      return;
    }
    this.apply(result);
  };

  readonly moveTab = async (id: string, target: MoveTarget): Promise<boolean> => {
    if (!(await this.flushed())) return false;
    return this.apply(moveTab(this.tabs.peek(), id, target));
  };

  readonly reorder = async (id: string, to: number): Promise<void> => {
    const result = reorderTab(this.tabs.peek(), id, to);
    if ('error' in result) return void this.apply(result);
    this.tabs.value = result.model;
    this.storePins();
    this.deps.focus.request(`tab:${id}`);
    this.announce(`Moved ${this.tabLabel(id)} to ${result.announce}`);
  };

  readonly togglePin = (id: string): void => {
    const model = this.tabs.peek();
    this.tabs.value = setPinned(model, id, !model.pinned.includes(id));
    this.storePins();
  };

  readonly cycleTab = async (step: 1 | -1): Promise<boolean> => {
    const next = cycle(this.tabs.peek(), step);
    if (!next) return false;
    await this.selectTab(this.tabs.peek().active, next);
    return true;
  };

  readonly closePaneAt = async (pane: number): Promise<void> => {
    if (!(await this.flushed())) return;
    this.apply(closePane(this.tabs.peek(), pane));
  };

  readonly closeOtherPanesOf = async (pane: number): Promise<void> => {
    if (!(await this.flushed())) return;
    this.apply(closeOtherPanes(this.tabs.peek(), pane));
  };

  /** "Add contact pane": a second or third pane with the given note, or a spare one. */
  readonly addContactPane = async (note?: string): Promise<void> => {
    const model = this.tabs.peek();
    if (!roomForPane(this.paneCount.peek())) {
      this.workspaceError.value = PANE_LIMIT.addContactPane;
      return;
    }
    // Nothing to pair with pane 1: let the user find the contact for the new pane.
    const search = this.deps.layout.paletteOpener.peek();
    if (!note && !model.pane1Note && search) {
      search();
      return;
    }
    const chosen = note ?? spareNote(model);
    if (!chosen) {
      this.workspaceError.value = 'Choose a different note for this pane.';
      return;
    }
    if (!(await this.flushed())) return;
    this.apply(addSidePane(this.tabs.peek(), chosen));
  };

  /** "Open new pane": a pane with a new empty tab. */
  readonly openNewPane = async (): Promise<void> => {
    if (!roomForPane(this.paneCount.peek())) {
      this.workspaceError.value = PANE_LIMIT.openNewPane;
      return;
    }
    if (!(await this.flushed())) return;
    const model = this.tabs.peek();
    const id = this.emptyId();
    const list = groups(model);
    list.push({ ids: [id], active: id });
    this.apply(applyGroups(model, list, list.length - 1, true));
  };

  /** Closes the side panes when there are any, else adds one. */
  readonly toggleSplit = async (): Promise<void> => {
    const model = this.tabs.peek();
    if (model.side.length > 0) {
      if (!(await this.flushed())) return;
      const all = groups(this.tabs.peek());
      this.commit(applyGroups(this.tabs.peek(), [{ ids: all.flatMap((g) => g.ids), active: all[0]!.active }], 0, true));
      return;
    }
    const spare = spareNote(model);
    if (spare) await this.addContactPane(spare);
    else await this.openNewPane();
  };

  readonly focusPane = (pane: number): boolean => {
    if (pane > this.tabs.peek().side.length) return false;
    this.tabs.value = { ...this.tabs.peek(), active: pane };
    this.deps.focus.request(`pane:${pane}`);
    return true;
  };

  /** A tab's title; read inside a computed it follows renames. */
  readonly tabLabel = (id: string): string => (isEmptyTab(id) ? 'New tab' : this.deps.noteTitle(this.deps.state.value, id));
}
