/** The views column: fixed views with counts, then projects (active, paused, done) and places; every entry is a drop target. */
import { Icon } from '../../core/ui/Icon';
import { appState } from '../../data/state/app';
import { formatNumber } from '../../data/parse';
import { NewProject } from '../NewProject';
import { isCollapsed, setCollapsed } from './prefs';
import { FIXED_VIEWS, navLists, viewCounts, type TodoViewRef, type ViewCount } from './views';

const DONE_PROJECTS = 'todos.nav.doneProjects';

function Count({ count }: { count?: ViewCount | undefined }) {
  if (!count || count.count === 0) return null;
  return (
    <span class={count.overdue ? 'nav-count overdue' : 'nav-count'} {...(count.overdue ? { title: 'Overdue' } : {})}>
      {formatNumber(count.count)}
    </span>
  );
}

function Entry({ view, current, count, icon, dim }: { view: TodoViewRef; current: string; count?: ViewCount | undefined; icon?: string; dim?: boolean }) {
  return (
    <li data-dnd-target="todos.nav" data-dnd-key={view.key}>
      <a
        href={view.route}
        class={dim ? 'nav-entry paused' : 'nav-entry'}
        aria-current={view.key === current ? 'page' : undefined}
        {...(dim ? { title: 'Paused' } : {})}
      >
        {icon ? <Icon name={icon} size={14} /> : <span class={`color-square color-${view.color ?? 'gray'}`} aria-hidden="true" />}
        <span class="nav-label">{view.title}</span>
        <Count count={count} />
      </a>
    </li>
  );
}

/** Up and Down move between the entries; Left and Right fold "Done projects". */
function onNavKey(event: KeyboardEvent) {
  const nav = event.currentTarget as HTMLElement;
  const links = [...nav.querySelectorAll<HTMLElement>('a.nav-entry, button.nav-fold')];
  const at = links.indexOf(document.activeElement as HTMLElement);
  if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
    event.preventDefault();
    links[Math.max(0, Math.min(links.length - 1, at + (event.key === 'ArrowDown' ? 1 : -1)))]?.focus();
  } else if ((event.key === 'ArrowLeft' || event.key === 'ArrowRight') && (document.activeElement as HTMLElement)?.classList.contains('nav-fold')) {
    event.preventDefault();
    setCollapsed(DONE_PROJECTS, event.key === 'ArrowLeft');
  } else if (event.key === 'c' && !(event.target as HTMLElement).closest('input')) {
    event.preventDefault();
    nav.querySelector<HTMLButtonElement>('.todos-new-project')?.click();
  }
}

export function ViewsNav({ current }: { current: string }) {
  const state = appState.state.value;
  const today = appState.today.value;
  const counts = viewCounts(state, today);
  const lists = navLists(state);
  const doneClosed = isCollapsed(DONE_PROJECTS, true);
  return (
    <nav id="todos-nav" class="todos-nav" aria-label="Todos views" onKeyDown={onNavKey}>
      <ul class="nav-list">
        {FIXED_VIEWS.map((v) => (
          <Entry
            key={v.key}
            view={{ key: v.key, kind: v.key, title: v.label, route: v.route }}
            current={current}
            icon={v.icon}
            {...(v.key === 'done' ? {} : { count: counts.get(v.key) })}
          />
        ))}
      </ul>
      <div class="nav-group-head">
        <h2>Projects</h2>
        <NewProject />
      </div>
      <ul class="nav-list">
        {lists.active.map((v) => (
          <Entry key={v.key} view={v} current={current} count={counts.get(v.key)} />
        ))}
        {lists.paused.map((v) => (
          <Entry key={v.key} view={v} current={current} count={counts.get(v.key)} dim />
        ))}
      </ul>
      {lists.doneProjects.length > 0 && (
        <>
          <button type="button" class="nav-fold" aria-expanded={!doneClosed} onClick={() => setCollapsed(DONE_PROJECTS, !doneClosed)}>
            <Icon name={doneClosed ? 'chevronRight' : 'chevronDown'} size={12} /> Done projects <span class="nav-count">{lists.doneProjects.length}</span>
          </button>
          {!doneClosed && (
            <ul class="nav-list">
              {lists.doneProjects.map((v) => (
                <Entry key={v.key} view={v} current={current} count={counts.get(v.key)} />
              ))}
            </ul>
          )}
        </>
      )}
      {lists.places.length > 0 && (
        <>
          <div class="nav-group-head">
            <h2>Places</h2>
          </div>
          <ul class="nav-list">
            {lists.places.map((v) => (
              <Entry key={v.key} view={v} current={current} count={counts.get(v.key)} />
            ))}
          </ul>
        </>
      )}
    </nav>
  );
}
