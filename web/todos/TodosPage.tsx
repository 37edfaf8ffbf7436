/** The todos page. For now it shows the Today view; a todo named by the address is shown expanded. */
import { router } from '../core/router';
import { weekdayDate } from '../data/clock';
import { todoView } from '../data/model/views';
import { appState } from '../data/state/app';
import { todayGroups } from './model';
import { QuickAdd } from './QuickAdd';
import { TodoRow } from './TodoRow';

interface PageProps {
  params: Readonly<Record<string, string>>;
  query: URLSearchParams;
}

export default function TodosPage({ params }: PageProps) {
  const state = appState.state.value;
  const today = appState.today.value;
  const focused = params.todo ? todoView(state.recs.get(`todo:${params.todo}`) ?? state.recs.get(`item:${params.todo}`)) : null;
  const groups = todayGroups(state, today);
  const notice = params.todo && !focused ? 'That todo no longer exists. Showing all todos.' : '';
  return (
    <div class="todos-page" data-view="today">
      <header class="todos-header">
        <h1>
          Today<span class="todos-date"> · {weekdayDate(today, today)}</span>
        </h1>
      </header>
      {notice && <p class="todos-notice" role="status">{notice}</p>}
      <QuickAdd defaults={{ day: today }} placeholder="Add a todo for today…" inputId="todos-quick-add" />
      {focused && !groups.some((g) => g.todos.some((t) => t.id === focused.id)) && (
        <ul class="todo-list" aria-label="Todo">
          <TodoRow key={focused.id} todo={focused} open onCollapse={() => router.go('#/todos/today')} />
        </ul>
      )}
      {groups.length === 0 ? (
        <p class="todos-empty">
          Nothing for today. <a href="#/todos/anytime">Pick something from Anytime ›</a>
        </p>
      ) : (
        groups.map((group) => (
          <section key={group.key} class={group.warning ? 'todo-group warning' : 'todo-group'} aria-label={group.label}>
            <h2 class="todo-group-head">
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
