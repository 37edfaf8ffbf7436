/** A card's text edited in place: Enter saves it, Escape cancels, leaving the field saves what was typed. */
import { useLayoutEffect, useRef } from 'preact/hooks';
import type { TodoView } from '../../data/types';
import { saveText } from '../todoActions';
import { editingCard } from './cardActions';

export function CardText({ todo, onDone }: { todo: TodoView; onDone: () => void }) {
  const input = useRef<HTMLInputElement>(null);
  const finished = useRef(false);
  useLayoutEffect(() => input.current?.select(), []);
  /** By key the card takes the focus back; leaving the field leaves the focus where it went. */
  const finish = (save: boolean, byKey: boolean) => {
    if (finished.current) return;
    finished.current = true;
    const text = input.current?.value ?? todo.text;
    editingCard.value = undefined;
    if (save) void saveText(todo, text);
    if (byKey) onDone();
  };
  return (
    <input
      ref={input}
      class="card-text-input"
      aria-label="Todo"
      defaultValue={todo.text}
      onKeyDown={(e) => {
        if (e.key !== 'Enter' && e.key !== 'Escape') return;
        e.preventDefault();
        e.stopPropagation();
        finish(e.key === 'Enter', true);
      }}
      onBlur={() => finish(true, false)}
    />
  );
}
