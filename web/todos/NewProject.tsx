/** "New project": a name and the colour it will get; Enter creates it, Escape cancels. */
import { useEffect, useRef, useState } from 'preact/hooks';
import { Icon } from '../core/ui/Icon';
import { projectColor } from '../data/model/slugs';
import { dispatch } from '../data/pipeline';
import { appState } from '../data/state/app';
import { router } from '../core/router';
import { focusQuickAdd } from './views/pageState';

export function NewProject() {
  const [open, setOpen] = useState(false);
  const [name, setName] = useState('');
  const [error, setError] = useState('');
  const input = useRef<HTMLInputElement>(null);
  const color = projectColor(appState.state.value);
  useEffect(() => {
    if (open) input.current?.focus();
  }, [open]);
  const cancel = () => {
    setOpen(false);
    setName('');
    setError('');
  };
  const create = async () => {
    if (!name.trim()) return cancel();
    let message = '';
    const result = await dispatch('page.create', { type: 'project', title: name.trim(), color }, { onError: (e) => (message = e.message) });
    if (!result) return setError(message || 'Could not create the project');
    cancel();
    // The new project's view opens with its quick-add line ready.
    const created = result.changes.find((c) => c.kind === 'rec' && c.before === null && c.after?.type === 'project');
    if (created?.kind === 'rec' && created.after) {
      router.go(`#/todos/p/${encodeURIComponent(created.after.slug)}`);
      focusQuickAdd.value += 1;
    }
  };
  if (!open) {
    return (
      <button type="button" class="button todos-new-project" onClick={() => setOpen(true)}>
        <Icon name="plus" size={14} /> New project
      </button>
    );
  }
  return (
    <span class="todos-new-project">
      <span class={`color-square color-${color}`} aria-hidden="true" />
      <input
        ref={input}
        type="text"
        aria-label="Project name"
        placeholder="Project name"
        aria-invalid={error ? true : undefined}
        value={name}
        onInput={(e) => setName((e.currentTarget as HTMLInputElement).value)}
        onKeyDown={(e) => {
          if (e.key === 'Enter') {
            e.preventDefault();
            void create();
          } else if (e.key === 'Escape') {
            e.preventDefault();
            e.stopPropagation();
            cancel();
          }
        }}
        onBlur={() => void create()}
      />
      {error && <span class="quick-add-error" role="alert">{error}</span>}
    </span>
  );
}
