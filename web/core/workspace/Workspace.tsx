/** The workspace shell of an unlocked window. */
import { computed, effect, signal, type ReadonlySignal } from '@preact/signals';
import { Fragment } from 'preact';
import { useEffect, useRef } from 'preact/hooks';
import type { VaultSession } from '../../vault';
import { routes } from '../../data/model/routes';
import { redo, undo } from '../../data/pipeline';
import { appState } from '../../data/state/app';
import { bindKey, startKeys } from '../keys/dispatcher';
import { HelpDialog } from '../keys/HelpDialog';
import { closePalette, PaletteLayer, paletteOpen } from '../palette';
import { closeTop } from '../overlays/layers';
import { FloatingLayers, SheetLayer } from '../overlays/OverlayHosts';
import { router } from '../router';
import { isNotesRoute } from '../router/route';
import { Rail, loadRailOrder } from '../rail/Rail';
import { SettingsPage, type SettingsProps } from '../settings/SettingsPage';
import { TooltipLayer } from '../ui/tooltip';
import { noteToShowFirst, pageAddress } from '../../vault/windows/address';
import { flush, loadPrefs, noteOf, pref, routeOf, state } from './data';
import { errorToast } from '../overlays/toasts';
import { handTitlebar } from './desktop';
import { Details } from './Details';
import { cycleRegion } from './focusRegions';
import { narrow, phone, watchLayout, watchWidth, windowWidth } from './layout';
import { Pane } from './Pane';
import { routeNote } from './Pane';
import { PANE_MIN, sidePaneWidth } from './paneWidths';
import { loadSizes, sizeOf } from './regions';
import { handleShortcut } from './shortcuts';
import { Separator } from './Separator';
import { Sidebar } from './Sidebar';
import { paneMenuExtras } from './tabMenus';
import {
  allContacts, announcement, choosePanel, closeSettings, closeTab, cycleTab, detailsOpen, focusMode, focusPane, focusTargets, followRoute, helpOpen,
  newContact, newTab, paletteOpener, paneRowWidth, phoneSidebarOpen, ready, restorePins, roomForPanes, setFocusMode, settingsOpen, showSettings, sidebarVisible, sidebarWanted, tabs,
  toggleSidebar, toggleSplit, workspaceError,
} from './store';
import { TabDragLayer } from './tabDrag';
import { shownIn, isEmptyTab } from './tabs';

/** The parent location of the title bar's Back button. */
const parentLocation = computed<string | undefined>(() => {
  const loc = router.loc.value;
  const model = tabs.value;
  if (model.override1 && isEmptyTab(model.override1)) return routes.library();
  if (loc.query.get('library') === 'all') return undefined;
  const note = model.pane1Note ? noteOf(state.value, model.pane1Note) : null;
  if (note) {
    const folder = state.value.recs.get(note.folder);
    if (folder && !folder.archived) return routeOf(state.value, folder.id);
    return routes.library();
  }
  const { route } = loc;
  if (route.kind === 'page' && route.page === 'notes' && route.params.folder) {
    const folder = state.value.recs.get(`folder:${route.params.folder}`);
    const parent = folder?.type === 'folder' && typeof folder.parent === 'string' ? state.value.recs.get(folder.parent) : undefined;
    if (parent && !parent.archived) return routeOf(state.value, parent.id);
    return routes.library();
  }
  return isNotesRoute(route) ? undefined : routes.library();
});

const canGoBack = computed(() => settingsOpen.value || parentLocation.value !== undefined);

async function titlebarBack(): Promise<void> {
  // The title bar has no alert line of its own: a failed save is told in a toast.
  try {
    await flush();
  } catch (error) {
    errorToast(error);
    return;
  }
  workspaceError.value = '';
  if (settingsOpen.peek()) return closeSettings();
  const parent = parentLocation.peek();
  if (parent) {
    tabs.value = { ...tabs.peek(), override1: undefined };
    router.go(parent);
  }
}

function start(inert: ReadonlySignal<boolean>): () => void {
  const stops: (() => void)[] = [];
  document.documentElement.setAttribute('data-kesto-note-workspace', '');
  loadPrefs();
  loadSizes();
  loadRailOrder();
  // A note window starts in focus mode, with nothing around its note.
  const windowNote = noteToShowFirst(pageAddress);
  focusMode.value = pref('notes.focus') === true || windowNote !== null;
  restorePins();

  // Adopt the history entry first, so that its index survives the replacement below.
  stops.push(router.start());
  const hash = location.hash;
  if (hash === '' || hash === '#' || hash === '#/' || hash === routes.home()) {
    // A note window opens straight on its note's panel: the library around it would only cost time.
    const note = windowNote && state.peek().recs.has(windowNote) ? `${routeOf(state.peek(), windowNote)}?view=pane` : null;
    router.go(note ?? routes.notes(), { replace: true });
  }

  // A main window opening on the bare notes page goes to its first open tab.
  const loc = router.loc.peek();
  if (loc.route.kind === 'page' && loc.route.page === 'notes' && Object.keys(loc.route.params).length === 0 && !loc.query.has('library')) {
    const first = tabs.peek().open[0];
    if (first) router.go(`${routeOf(state.peek(), first)}?view=pane`, { replace: true });
  }

  stops.push(watchLayout());
  stops.push(startKeys());
  stops.push(
    bindKey(
      'escape',
      () => {
        if (helpOpen.peek()) {
          helpOpen.value = false;
          return;
        }
        if (closeTop()) return;
        if (settingsOpen.peek()) return closeSettings();
        return false;
      },
      { allowInInput: true },
    ),
  );
  stops.push(handTitlebar(canGoBack, () => void titlebarBack()));

  stops.push(
    effect(() => {
      router.today.value = appState.today.value;
      router.phone.value = appState.phone.value;
      const view = pref('calendar.view');
      router.calendarView.value = typeof view === 'string' ? view : undefined;
    }),
  );

  // Redirects are followed at once; the first address of a window lands on the library.
  stops.push(
    effect(() => {
      const { route } = router.loc.value;
      if (route.kind === 'redirect') queueMicrotask(() => router.go(route.to, { replace: true }));
      else if (route.kind === 'page' && route.page === 'inbox') queueMicrotask(() => router.go(routes.notes(), { replace: true }));
      else if (route.kind === 'settings') queueMicrotask(() => void showSettings());
    }),
  );

  // A new address closes the settings panel and clears pane 1's empty-tab override.
  let lastHash = router.hash.peek();
  stops.push(
    effect(() => {
      const hash = router.hash.value;
      if (hash === lastHash) return;
      lastHash = hash;
      if (router.loc.peek().route.kind !== 'settings') settingsOpen.value = false;
      const model = tabs.peek();
      if (model.override1) tabs.value = { ...model, override1: undefined };
    }),
  );

  stops.push(
    effect(() => {
      // Only a different note moves pane 1 (an empty tab shown there stays through state changes);
      // a note shown alone in its pane joins the tabs.
      followRoute(routeNote(), router.loc.value.query.get('view') === 'pane');
    }),
  );

  // The phone sidebar opens when the window shrinks into the phone layout with the sidebar shown.
  let wasPhone = phone.peek();
  stops.push(
    effect(() => {
      const now = phone.value;
      if (now && !wasPhone && sidebarWanted.peek()) phoneSidebarOpen.value = true;
      wasPhone = now;
    }),
  );

  const onKey = (event: KeyboardEvent) =>
    handleShortcut(event, {
      actions,
      inert: () => inert.peek(),
      helpOpen: () => helpOpen.peek(),
      paletteOpen,
      closePalette,
      openHelp: () => {
        dispatchEvent(new CustomEvent('kesto-close-format-guide'));
        helpOpen.value = true;
      },
    });
  addEventListener('keydown', onKey, true);
  stops.push(() => removeEventListener('keydown', onKey, true));

  ready.value = true;
  return () => {
    ready.value = false;
    for (const stop of stops.reverse()) stop();
    document.documentElement.removeAttribute('data-kesto-note-workspace');
  };
}

const actions: Record<string, () => boolean | void | Promise<unknown>> = {
  settings: () => void showSettings(),
  help: () => {
    helpOpen.value = true;
  },
  search: () => {
    const open = paletteOpener.peek();
    if (!open) return false;
    open();
  },
  'new-note': newContact,
  'new-tab': () => void newTab(),
  'close-tab': () => {
    const shown = shownIn(tabs.peek(), tabs.peek().active);
    if (!shown) return false;
    void closeTab(shown);
  },
  'next-tab': () => void cycleTab(1),
  'previous-tab': () => void cycleTab(-1),
  split: () => void toggleSplit(),
  'pane-1': () => focusPane(0),
  'pane-2': () => focusPane(1),
  'pane-3': () => focusPane(2),
  'focus-mode': () => setFocusMode(!focusMode.peek()),
  navigation: toggleSidebar,
  details: () => {
    const model = tabs.peek();
    const shown = shownIn(model, model.active);
    if (!shown || isEmptyTab(shown)) return false;
    detailsOpen.value = !detailsOpen.peek();
  },
  files: () => choosePanel('files', true),
  recent: () => choosePanel('recent', true),
  bookmarks: () => choosePanel('bookmarks', true),
  'all-notes': allContacts,
  'region-next': () => cycleRegion(1),
  'region-previous': () => cycleRegion(-1),
  rename: () => {
    const pane = tabs.peek().active + 1;
    const title = document.querySelector<HTMLElement>(`[data-tab-pane="${pane}"] [data-note-title]:not([readonly])`);
    if (!title) return false;
    title.focus();
  },
  undo: () => void undo(),
  redo: () => void redo(),
};

export interface WorkspaceProps {
  vault?: VaultSession | undefined;
  settings?: Omit<SettingsProps, 'vault' | 'onback'>;
  /** Whether the vault covers the workspace (a dialog, locking): shortcuts then wait. */
  inert?: ReadonlySignal<boolean>;
}

const NEVER_INERT = signal(false);

export function Workspace({ vault, settings, inert = NEVER_INERT }: WorkspaceProps) {
  useEffect(() => start(inert), [inert]);
  const paneRow = useRef<HTMLDivElement>(null);
  useEffect(() => watchWidth(paneRow.current, paneRowWidth), []);
  useEffect(() => {
    if (!vault) return;
    const lock = () => [{ id: 'lock', label: 'Lock', icon: 'lock', run: () => void vault.lockOrProtect() }];
    paneMenuExtras.push(lock);
    return () => void paneMenuExtras.splice(paneMenuExtras.indexOf(lock), 1);
  }, [vault]);
  const model = tabs.value;
  const width = windowWidth.value;
  const tree = sidebarVisible.value;
  const paneCount = 1 + model.side.length;
  const sideWidth = sidePaneWidth(roomForPanes.value, sizeOf('sheet', width).width, paneCount - 1);
  const covered = settingsOpen.value;
  return (
    <div class={`workspace${focusMode.value ? ' focus-mode' : ''}${phone.value ? ' phone' : ''}${narrow.value ? ' narrow' : ''}`}>
      {/* Behind a full page the workspace takes no focus and no pointer. */}
      <div class="workspace-behind" inert={covered}>
        <Rail vault={vault} />
        {tree && <Sidebar />}
        {phone.value && tree && <button type="button" class="sidebar-backdrop" aria-label="Close sidebar" onClick={() => (phoneSidebarOpen.value = false)} />}
        <div id="main" ref={focusTargets.ref('main')} class="panes" tabIndex={-1}>
          {workspaceError.value && (
            <p class="workspace-error" role="alert">
              {workspaceError.value}
              <button type="button" class="icon-button" aria-label="Dismiss" onClick={() => (workspaceError.value = '')}>
                ×
              </button>
            </p>
          )}
          <div class="pane-row" ref={paneRow}>
            {Array.from({ length: paneCount }, (_, pane) => (
              <Fragment key={pane}>
                {pane === 1 && !narrow.value && <Separator region="sheet" label="Contact pane width" side="left" />}
                <Pane pane={pane} last={pane === paneCount - 1} width={narrow.value ? undefined : pane > 0 ? sideWidth : { min: PANE_MIN }} />
              </Fragment>
            ))}
          </div>
        </div>
        {detailsOpen.value && <Details />}
      </div>
      {covered && <SettingsPage vault={vault} onback={closeSettings} {...settings} />}
      <SheetLayer />
      <FloatingLayers />
      {helpOpen.value && <HelpDialog onClose={() => (helpOpen.value = false)} />}
      <PaletteLayer />
      <TooltipLayer />
      <TabDragLayer />
      <div class="visually-hidden" role="status" aria-live="polite">
        {announcement.value}
      </div>
    </div>
  );
}
