/** What the workspace shows around its panes: the settings page, focus mode, the sidebar, details and help. */
import { batch, computed, signal, type ReadonlySignal } from '@preact/signals';
import { routes } from '../../data/model/routes';
import { isNotesRoute, type Route } from '../router/route';
import type { FocusTargets } from './focus';

export type Panel = 'files' | 'recent' | 'bookmarks';

export interface ShellLayoutDeps {
  route: ReadonlySignal<Route>;
  go(hash: string): void;
  phone: ReadonlySignal<boolean>;
  setPref(key: string, value: unknown): void;
  /** Saves pending edits; fails with the message to show. */
  flush(): Promise<void>;
  showError(error: unknown): void;
  focus: FocusTargets;
  activeElement(): Element | null;
}

export class ShellLayout {
  readonly settingsOpen = signal(false);
  readonly focusMode = signal(false);
  readonly sidebarPanel = signal<Panel>('files');
  readonly sidebarHidden = signal(false);
  readonly phoneSidebarOpen = signal(false);
  readonly detailsOpen = signal(false);
  readonly helpOpen = signal(false);
  /** Opens the search palette for the active pane; absent until the palette is installed. */
  readonly paletteOpener = signal<(() => void) | undefined>(undefined);
  private openingSettings = false;

  /** The sidebar would show on a wide window. */
  readonly sidebarWanted = computed(
    () => !this.settingsOpen.value && isNotesRoute(this.deps.route.value) && !this.focusMode.value && !this.sidebarHidden.value,
  );

  readonly sidebarVisible = computed(() => this.sidebarWanted.value && (!this.deps.phone.value || this.phoneSidebarOpen.value));

  constructor(private readonly deps: ShellLayoutDeps) {}

  readonly setFocusMode = (on: boolean): void => {
    this.focusMode.value = on;
    this.deps.setPref('notes.focus', on);
  };

  readonly toggleSidebar = (): void => {
    if (this.focusMode.peek()) {
      this.setFocusMode(false);
      this.sidebarHidden.value = false;
      return;
    }
    if (this.deps.phone.peek()) {
      this.sidebarHidden.value = false;
      this.phoneSidebarOpen.value = !this.phoneSidebarOpen.peek();
      return;
    }
    this.sidebarHidden.value = !this.sidebarHidden.peek();
  };

  /** Shows a sidebar panel; the tool of the panel already shown hides the sidebar. */
  readonly choosePanel = (panel: Panel, focusSearch = false): void => {
    const shown = this.sidebarVisible.peek() && this.sidebarPanel.peek() === panel;
    if (shown && !focusSearch) {
      this.sidebarHidden.value = true;
      return;
    }
    this.showPanel(panel);
    if (focusSearch) this.deps.focus.request('sidebar-search');
  };

  /** "Reveal in file tree": the Files panel shows, never hides, and the note's row takes focus. */
  readonly revealInTree = (note: string): void => {
    this.showPanel('files');
    this.deps.focus.request(`row:${note}`);
  };

  private showPanel(panel: Panel): void {
    batch(() => {
      this.settingsOpen.value = false;
      this.sidebarPanel.value = panel;
      this.sidebarHidden.value = false;
      this.phoneSidebarOpen.value = true;
    });
    if (this.focusMode.peek()) this.setFocusMode(false);
    if (!isNotesRoute(this.deps.route.peek())) this.deps.go(routes.notes());
  }

  readonly showSettings = async (): Promise<void> => {
    if (this.openingSettings || this.settingsOpen.peek()) return;
    this.openingSettings = true;
    this.deps.focus.remember(this.deps.activeElement());
    try {
      await this.deps.flush();
      this.settingsOpen.value = true;
    } catch (error) {
      this.deps.showError(error);
    } finally {
      this.openingSettings = false;
    }
  };

  readonly closeSettings = (): void => {
    if (!this.settingsOpen.peek()) return;
    this.settingsOpen.value = false;
    this.deps.focus.restore('main');
  };
}
