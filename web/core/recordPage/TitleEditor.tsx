/** The record's title, renamed in place. */
import { useEffect, useRef, useState } from 'preact/hooks';
import type { Rec } from '../../data/types';
import { run } from './operations';

const LEAVE_MS = 120;

export function TitleEditor({ record, title, editing, setEditing }: { record: Rec; title: string; editing: boolean; setEditing: (on: boolean) => void }) {
  const [text, setText] = useState(title);
  const [error, setError] = useState('');
  const input = useRef<HTMLInputElement>(null);
  const leaving = useRef<ReturnType<typeof setTimeout>>();

  useEffect(() => {
    if (!editing) return;
    setText(title);
    setError('');
    requestAnimationFrame(() => input.current?.select());
  }, [editing]);

  // A rename from elsewhere while a commit waits cancels that commit.
  useEffect(() => () => clearTimeout(leaving.current), [title]);

  const commit = async () => {
    clearTimeout(leaving.current);
    const typed = text.replace(/\s+/g, ' ').trim();
    if (typed === '') return setError("Name can't be empty");
    if (typed === title) return setEditing(false);
    if (record.type !== 'person' && record.type !== 'org' && record.type !== 'place' && record.type !== 'project') {
      return setError('This name is computed from its fields');
    }
    const outcome = await run('page.rename', { id: record.id, title: typed });
    if (!outcome.ok) return setError(outcome.message);
    setError('');
    setEditing(false);
  };

  if (!editing) {
    return (
      <h1 class="record-title" onClick={() => !matchMedia('(hover: none)').matches && setEditing(true)}>
        {title}
      </h1>
    );
  }
  return (
    <div class="record-title-editor">
      <input
        ref={input}
        class="record-title-input"
        aria-label="Name"
        aria-invalid={error ? 'true' : undefined}
        aria-describedby={error ? 'record-title-error' : undefined}
        value={text}
        onInput={(e) => setText(e.currentTarget.value)}
        onFocus={() => clearTimeout(leaving.current)}
        onBlur={() => {
          leaving.current = setTimeout(() => void commit(), LEAVE_MS);
        }}
        onKeyDown={(e) => {
          if (e.key === 'Enter') {
            e.preventDefault();
            void commit();
          } else if (e.key === 'Escape') {
            e.preventDefault();
            e.stopPropagation();
            clearTimeout(leaving.current);
            setError('');
            setEditing(false);
          }
        }}
      />
      {error && (
        <p class="property-error" role="alert" id="record-title-error">
          {error}
        </p>
      )}
    </div>
  );
}
