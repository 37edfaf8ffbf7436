/** The todo sheet: check, status line, when picker, the details, and "Remove from Todos" where it applies. */
import { useContext } from 'preact/hooks';
import { SheetDraft, type SheetProps } from '../core/overlays/SheetHost';
import { SheetFrame } from '../core/overlays/SheetFrame';
import { shortDate } from '../data/clock';
import { todoView } from '../data/model/views';
import { hasFacet, hasOutsideTime } from '../data/records/item';
import { appState } from '../data/state/app';
import type { ItemRec } from '../data/types';
import { DetailStrip } from './DetailStrip';
import { STATUS_LABEL, statusOf } from './model';
import { removeFromTodos, saveText, toggleTodo } from './todoActions';
import { openWhen } from './when/whenStore';

export default function TodoSheet({ sheet }: SheetProps) {
  const draft = useContext(SheetDraft);
  const state = appState.state.value;
  const today = appState.today.value;
  const id = sheet.args.id ?? '';
  const item = state.recs.get(id) as ItemRec | undefined;
  const todo = todoView(item);
  if (!item || !todo) {
    return (
      <SheetFrame title="Todo" onClose={draft.close}>
        <p class="empty-note">That todo no longer exists.</p>
      </SheetFrame>
    );
  }
  const line = todo.done ? `Todo · Done ${shortDate(todo.done.slice(0, 10), today)}` : `Todo · ${STATUS_LABEL[statusOf(todo)]}`;
  const outside = hasOutsideTime(item);
  return (
    <SheetFrame icon="check" title={todo.text} onRename={(text) => void saveText(todo, text)} onClose={draft.close}>
      <section class="todo-sheet" aria-label="Todo">
        <div class="todo-sheet-line">
          <button
            type="button"
            class={todo.done ? 'todo-check checked' : 'todo-check'}
            role="checkbox"
            aria-checked={!!todo.done}
            aria-label={todo.done ? 'Reopen' : 'Done'}
            onClick={() => void toggleTodo(todo)}
          />
          <span>{line}</span>
          {!outside && (
            <button type="button" class="button" aria-haspopup="dialog" onClick={(e) => openWhen(todo.id, e.currentTarget as HTMLElement, 'when')}>
              When…
            </button>
          )}
        </div>
        <DetailStrip todo={todo} inSheet />
        {(hasFacet(item, 'body') || hasFacet(item, 'time')) && (
          <button type="button" class="button" onClick={() => void removeFromTodos(todo)}>
            Remove from Todos
          </button>
        )}
      </section>
    </SheetFrame>
  );
}
