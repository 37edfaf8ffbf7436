/** The todos page. For now it shows the Today view; a todo named by the address is shown expanded. */
import { router } from '../core/router';
import { weekdayDate } from '../data/clock';
import { todoView } from '../data/model/views';
import { appState } from '../data/state/app';
import { addDays } from '../data/clock';
import { dayGroups, todayGroups, viewTodos, type FixedView } from './model';
import { dayGroupDropKey } from './dnd/groupKeys';
import { NewProject } from './NewProject';
import { QuickAdd } from './QuickAdd';
import { TodoRow } from './TodoRow';

const VIEWS = new Set<FixedView>(['all', 'today', 'upcoming', 'anytime', 'done']);
const TITLES: Record<FixedView, string> = { all: 'All', today: 'Today', upcoming: 'Upcoming', anytime: 'Anytime', done: 'Done' };
const EMPTY: Record<FixedView, [string, string, string]> = {
  all: ['No open todos.', '', ''],
  today: ['Nothing for today.', 'Pick something from Anytime ›', '#/todos/anytime'],
  upcoming: ['Nothing planned ahead.', 'Anytime ›', '#/todos/anytime'],
  anytime: ['Every todo has a day.', 'All todos ›', '#/todos'],
  done: ['Nothing done yet.', '', ''],
};
const QUICK: Record<FixedView, (today: string) => { defaults: { day?: string }; placeholder: string } | undefined> = {
  all: () => ({ defaults: {}, placeholder: 'Add a todo…' }),
  today: (today) => ({ defaults: { day: today }, placeholder: 'Add a todo for today…' }),
  upcoming: (today) => ({ defaults: { day: addDays(today, 1) }, placeholder: 'Add a todo for tomorrow…' }),
  anytime: () => ({ defaults: {}, placeholder: 'Add a todo…' }),
  done: () => undefined,
};

interface PageProps {
  params: Readonly<Record<string, string>>;
  query: URLSearchParams;
}

export default function TodosPage({ params }: PageProps) {
  const state = appState.state.value;
  const today = appState.today.value;
  const focused = params.todo ? todoView(state.recs.get(`todo:${params.todo}`) ?? state.recs.get(`item:${params.todo}`)) : null;
  const view: FixedView = VIEWS.has(params.view as FixedView) ? (params.view as FixedView) : 'all';
  const groups = view === 'today' ? todayGroups(state, today) : dayGroups(viewTodos(state, view, today), today);
  const quick = QUICK[view](today);
  const notice = params.todo && !focused ? 'That todo no longer exists. Showing all todos.' : '';
  return (
    <div class="todos-page" data-view={view}>
      <header class="todos-header">
        <h1>
          {TITLES[view]}
          {view === 'today' && <span class="todos-date"> · {weekdayDate(today, today)}</span>}
        </h1>
        <NewProject />
      </header>
      <nav class="todos-views" aria-label="Todos views">
        {[...VIEWS].map((v) => (
          <a key={v} href={v === 'all' ? '#/todos' : `#/todos/${v}`} aria-current={v === view ? 'page' : undefined} data-dnd-target="todos.nav" data-dnd-key={v}>
            {TITLES[v]}
          </a>
        ))}
      </nav>
      {notice && <p class="todos-notice" role="status">{notice}</p>}
      {quick && <QuickAdd key={view} defaults={quick.defaults} placeholder={quick.placeholder} inputId="todos-quick-add" />}
      {focused && !groups.some((g) => g.todos.some((t) => t.id === focused.id)) && (
        <ul class="todo-list" aria-label="Todo">
          <TodoRow key={focused.id} todo={focused} open onCollapse={() => router.go('#/todos')} />
        </ul>
      )}
      {groups.length === 0 ? (
        <p class="todos-empty">
          {EMPTY[view][0]} {EMPTY[view][1] && <a href={EMPTY[view][2]}>{EMPTY[view][1]}</a>}
        </p>
      ) : (
        groups.map((group) => (
          <section key={group.key} class={group.warning ? 'todo-group warning' : 'todo-group'} aria-label={group.label} data-dnd-target="todos.group" data-dnd-key={dayGroupDropKey(group.key)}>
            <h2 class="todo-group-head" data-dnd-anchor>
              {group.label} <span class={group.warning ? 'todo-count overdue' : 'todo-count'}>{group.todos.length}</span>
            </h2>
            <ul class="todo-list" role="list">
              {group.todos.map((todo) => (
                <TodoRow key={todo.id} todo={todo} open={todo.id === focused?.id} />
              ))}
            </ul>
          </section>
        ))
      )}
    </div>
  );
}
