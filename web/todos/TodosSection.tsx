/** The "Todos" section of project and place pages. */
import { useState } from 'preact/hooks';
import { appState } from '../data/state/app';
import type { Rec } from '../data/types';
import { QuickAdd } from './QuickAdd';
import { relatedTodos, sectionPlaceholder } from './section';
import { TodoRow } from './TodoRow';

const SHOWN = 5;

export default function TodosSection({ record }: { record: string | Rec }) {
  const state = appState.state.value;
  const rec = typeof record === 'string' ? state.recs.get(record) : record;
  const [all, setAll] = useState(false);
  const [showDone, setShowDone] = useState(false);
  if (!rec) return null;
  const { open, done } = relatedTodos(state, rec.id);
  const rows = [...open, ...(showDone ? done : [])];
  const visible = all ? rows : rows.slice(0, SHOWN);
  const title = typeof rec.title === 'string' ? rec.title : rec.slug;
  const view = rec.type === 'place' ? `#/todos/at/${rec.slug}` : `#/todos/p/${rec.slug}`;
  return (
    <section class="todos-section" aria-label="Todos">
      <header class="todos-section-head">
        <span class="todo-count">{open.length}</span>
        <a href={view}>Open in Todos ›</a>
      </header>
      <QuickAdd defaults={{ context: rec.id }} placeholder={sectionPlaceholder(title)} />
      <ul class="todo-list">
        {visible.map((todo) => (
          <TodoRow key={todo.id} todo={todo} showContext={todo.context !== rec.id} />
        ))}
      </ul>
      {rows.length > SHOWN && (
        <button type="button" class="link-button" onClick={() => setAll(!all)}>
          {all ? 'Show fewer' : `Show all ${rows.length}`}
        </button>
      )}
      {done.length > 0 && (
        <button type="button" class="link-button" onClick={() => setShowDone(!showDone)}>
          {showDone ? 'Hide done' : `Show done ${done.length}`}
        </button>
      )}
    </section>
  );
}

