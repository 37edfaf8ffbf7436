/** The view's header: icon or colour, title (a name editor for projects and places), Today's date, group and layout switches. */
import { openMenu } from '../../core/overlays/menu';
import { router } from '../../core/router';
import { Icon } from '../../core/ui/Icon';
import { weekdayDate } from '../../data/clock';
import { formatNumber } from '../../data/parse';
import { dispatch } from '../../data/pipeline';
import { route } from '../../data/model/naming';
import { appState } from '../../data/state/app';
import { GROUP_LABEL, type GroupMode } from './groups';
import { openGroupMenu } from './groupMenu';
import { columnShown, showColumn } from './columnState';
import { FIXED_VIEWS, navLists, recField, viewCounts, type TodoViewRef } from './views';

interface HeaderProps {
  view: TodoViewRef;
  mode: GroupMode;
  layout: 'list' | 'board';
  onLayout: (layout: 'list' | 'board') => void;
}

/** The phone layout's "Views" menu: fixed views, projects and places, the current one checked. */
function openViewsMenu(anchor: HTMLElement, current: string) {
  const state = appState.state.peek();
  const counts = viewCounts(state, appState.today.peek());
  const lists = navLists(state);
  const go = (href: string) => () => router.go(href);
  openMenu(
    anchor,
    [
      ...FIXED_VIEWS.map((v) => ({ id: v.key, label: v.label, icon: v.icon, checked: v.key === current, ...(v.key !== 'done' && counts.get(v.key)?.count ? { hint: formatNumber(counts.get(v.key)!.count) } : {}), run: go(v.route) })),
      { group: 'Projects', label: 'Projects' },
      ...[...lists.active, ...lists.paused].map((v) => ({ id: v.key, label: v.title, checked: v.key === current, run: go(v.route) })),
      ...(lists.places.length ? [{ group: 'Places', label: 'Places' }] : []),
      ...lists.places.map((v) => ({ id: v.key, label: v.title, checked: v.key === current, run: go(v.route) })),
    ],
    { label: 'Views' },
  );
}

function NameEditor({ view }: { view: TodoViewRef }) {
  const offline = !appState.status.value.online;
  return (
    <input
      key={`${view.key}:${view.title}`}
      class="todos-title-input"
      aria-label="Name"
      defaultValue={view.title}
      disabled={offline}
      title={offline ? 'Needs connection' : undefined}
      onKeyDown={(e) => {
        if (e.key === 'Enter') (e.currentTarget as HTMLInputElement).blur();
        if (e.key === 'Escape') {
          (e.currentTarget as HTMLInputElement).value = view.title;
          (e.currentTarget as HTMLInputElement).blur();
        }
      }}
      onBlur={(e) => {
        const title = (e.currentTarget as HTMLInputElement).value.trim();
        if (title && title !== view.title) void dispatch('page.rename', { id: view.rec!.id, title });
      }}
    />
  );
}

export function ViewHeader({ view, mode, layout, onLayout }: HeaderProps) {
  const today = appState.today.value;
  const phone = appState.phone.value;
  const fixed = FIXED_VIEWS.find((v) => v.key === view.key);
  const record = view.kind === 'project' || view.kind === 'place';
  const state = appState.state.value;
  const clientId = view.kind === 'project' && view.rec ? recField(view.rec, 'client') : undefined;
  const client = clientId ? state.recs.get(clientId) : undefined;
  return (
    <header class="todos-header">
      <div class="todos-title-line">
        {!phone && !columnShown.value && (
          <button type="button" class="icon-button" aria-label="Show views" onClick={showColumn}>
            <Icon name="sidebar" size={16} />
          </button>
        )}
        {fixed ? <Icon name={fixed.icon} size={18} /> : <span class={`color-square big color-${view.color ?? 'gray'}`} aria-hidden="true" />}
        <h1>
          {phone ? (
            <button type="button" class="todos-title-button" aria-haspopup="menu" onClick={(e) => openViewsMenu(e.currentTarget as HTMLElement, view.key)}>
              {view.title}
            </button>
          ) : record ? (
            <NameEditor view={view} />
          ) : (
            view.title
          )}
          {view.kind === 'today' && !phone && <span class="todos-date"> · {weekdayDate(today, today)}</span>}
        </h1>
        {!phone && layout === 'list' && view.kind !== 'done' && (
          <button type="button" class="chip" onClick={(e) => openGroupMenu(e.currentTarget as HTMLElement, view, mode, false)}>
            Group: {GROUP_LABEL[mode]}
          </button>
        )}
        {!phone && (
          <div class="layout-switch" role="group" aria-label="Layout" {...(view.kind === 'done' ? { title: 'Done is a list' } : {})}>
            {(['list', 'board'] as const).map((l) => (
              <button key={l} type="button" class="chip" aria-pressed={layout === l} disabled={view.kind === 'done'} onClick={() => onLayout(l)}>
                {l === 'list' ? 'List' : 'Board'}
              </button>
            ))}
          </div>
        )}
      </div>
      {phone && view.kind === 'today' && <p class="todos-date">{weekdayDate(today, today)}</p>}
      {!phone && view.rec && (
        <p class="todos-subline">
          {view.kind === 'project' ? 'Project' : 'Place'}
          {client && (
            <>
              {' · '}
              <a href={route(client, state)}>{client.title}</a>
            </>
          )}
          {view.kind === 'project' && recField(view.rec, 'status') && ` · ${recField(view.rec, 'status')}`}
          {view.kind === 'place' && recField(view.rec, 'kind') && ` · ${recField(view.rec, 'kind')}`}
          {' · '}
          <a href={route(view.rec, state)}>{view.kind === 'project' ? 'Open project ›' : 'Open place ›'}</a>
        </p>
      )}
    </header>
  );
}
