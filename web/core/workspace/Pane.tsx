/** A pane: its tab strip and what it shows. Pane 1 follows the route. */
import { useMemo } from 'preact/hooks';
import type { ComponentType } from 'preact';
import { ui } from '../registry';
import { router } from '../router';
import { objectOf } from '../router/objects';
import { lazyView } from '../ui/lazy';
import { noteBySlug, noteOf, objectsOf, state } from './data';
import { LibraryFallback, NoteFallback, RecordFallback } from './Fallbacks';
import { NewTabPage } from './NewTabPage';
import { focusTargets, tabs } from './store';
import { TabStrip } from './TabStrip';
import { isEmptyTab, shownIn } from './tabs';

const lazyPages = new Map<string, ComponentType<any>>();
function pageView(name: string): ComponentType<any> | undefined {
  const loader = ui.pages.get(name);
  if (!loader) return undefined;
  let view = lazyPages.get(name);
  if (!view) lazyPages.set(name, (view = lazyView(loader)));
  return view;
}

/** The note pane 1 shows for the current route, if any. */
export function routeNote(): string | undefined {
  const { route } = router.loc.value;
  if (route.kind !== 'page' || route.page !== 'notes' || !route.params.slug) return undefined;
  const note = noteBySlug(state.value, route.params.slug);
  return note && !note.archived ? note.id : undefined;
}

function Pane1Content() {
  const loc = router.loc.value;
  const { route } = loc;
  const model = tabs.value;
  if (model.override1 && isEmptyTab(model.override1)) return <NewTabPage pane={0} />;
  if (route.kind === 'page') {
    if (route.page === 'notes') {
      const Registered = pageView('notes');
      const note = route.params.slug ? noteBySlug(state.value, route.params.slug) : undefined;
      if (Registered) return <Registered params={route.params} query={loc.query} note={note?.id} />;
      return note ? <NoteFallback note={note} /> : <LibraryFallback />;
    }
    const Registered = pageView(route.page);
    if (Registered) return <Registered params={route.params} query={loc.query} />;
  }
  if (route.kind === 'object') {
    const found = objectOf(objectsOf(state.value), route);
    const record = found && state.value.recs.get(found.id);
    if (record) {
      const Registered = pageView('record');
      return Registered ? <Registered record={record.id} /> : <RecordFallback record={record} />;
    }
  }
  // Every other address shows the contact library.
  const Library = pageView('notes');
  return Library ? <Library params={{}} query={new URLSearchParams()} /> : <LibraryFallback />;
}

function SideContent({ pane }: { pane: number }) {
  const shown = shownIn(tabs.value, pane);
  if (!shown || isEmptyTab(shown)) return <NewTabPage pane={pane} />;
  const note = noteOf(state.value, shown);
  const Registered = pageView('notes');
  if (Registered) return <Registered params={{}} query={new URLSearchParams('view=pane')} note={shown} pane={pane} />;
  return note ? <NoteFallback note={note} /> : <p class="empty-note">This contact is no longer available.</p>;
}

/** A side pane's width, or pane 1's least width while it shares the row with them. */
export type PaneWidth = number | { min: number } | undefined;

export function Pane({ pane, last, width }: { pane: number; last: boolean; width?: PaneWidth }) {
  const active = tabs.value.active === pane;
  const fixed = typeof width === 'number' ? width : undefined;
  const least = typeof width === 'object' ? width.min : undefined;
  const style = useMemo(
    () => (fixed ? { width: `${fixed}px`, flex: 'none' } : least ? { minWidth: `${least}px` } : undefined),
    [fixed, least],
  );
  return (
    <section
      class={active ? 'pane active' : 'pane'}
      data-tab-pane={pane + 1}
      aria-label={`Pane ${pane + 1}`}
      style={style}
      onFocusIn={() => {
        if (tabs.peek().active !== pane) tabs.value = { ...tabs.peek(), active: pane };
      }}
    >
      <TabStrip pane={pane} last={last} />
      <div ref={focusTargets.ref(`pane:${pane}`)} class="pane-body" tabIndex={-1} data-scroll-key={`pane-${pane + 1}`}>
        {pane === 0 ? <Pane1Content /> : <SideContent pane={pane} />}
      </div>
    </section>
  );
}
