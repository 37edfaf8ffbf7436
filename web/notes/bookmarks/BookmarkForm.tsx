/** The form that renames a bookmark or group, moves it to a group, or names a new group. */
import { useEffect, useRef, useState } from 'preact/hooks';
import type { Bookmark } from '../../data/notebook/bookmarks';
import type { WorkspaceState } from '../../data/types';
import { changeBookmark, newBookmarkId } from './actions';
import { groupChoices } from './rows';
import { inlineForm } from '../properties/formKeys';

export type Editing = { mode: 'edit'; id: string } | { mode: 'group'; parent: string | null };

interface Props {
  list: readonly Bookmark[];
  state: WorkspaceState;
  today: string;
  editing: Editing;
  /** Called with null when saved or cancelled, else with the refusal to show. */
  done(error: string | null, saved: boolean): void;
}

export function BookmarkForm({ list, state, today, editing, done }: Props) {
  const editingOne = editing.mode === 'edit' ? list.find((b) => b.id === editing.id) : undefined;
  const isGroup = editing.mode === 'group' || editingOne?.kind === 'group';
  const [label, setLabel] = useState(editingOne?.label ?? '');
  const [parent, setParent] = useState<string>((editing.mode === 'group' ? editing.parent : editingOne?.parent) ?? '');
  const [busy, setBusy] = useState(false);
  const input = useRef<HTMLInputElement>(null);
  useEffect(() => input.current?.focus(), []);
  const choices = groupChoices(list, editingOne ? [editingOne.id] : [], state, today);

  const save = async () => {
    const target = parent === '' ? null : parent;
    const bookmark = editingOne
      ? { ...editingOne, label: label.trim(), parent: target }
      : { id: newBookmarkId(), parent: target, label: label.trim(), kind: 'group' };
    setBusy(true);
    const refused = await changeBookmark({ op: 'put', bookmark });
    setBusy(false);
    done(refused, !refused);
  };

  return (
    <form
      class="bookmark-form"
      aria-label={isGroup ? 'Bookmark group' : 'Bookmark'}
      {...inlineForm(() => void save(), () => done(null, false))}
    >
      <fieldset disabled={busy}>
        <label>
          <span>{isGroup ? 'Group name' : 'Bookmark name'}</span>
          <input
            ref={input} type="text" maxLength={100} value={label} placeholder={isGroup ? 'Name the group' : 'Use original name'}
            onInput={(e) => setLabel(e.currentTarget.value)}
          />
        </label>
        <label>
          <span>Bookmark group</span>
          <select value={parent} onChange={(e) => setParent(e.currentTarget.value)}>
            <option value="">Bookmarks root</option>
            {choices.map((row) => (
              <option key={row.id} value={row.id}>{`${'\u00a0\u00a0'.repeat(row.depth)}${row.title}`}</option>
            ))}
          </select>
        </label>
        <div class="bookmark-form-buttons">
          <button type="submit" class="contact-primary">Save bookmark</button>
          <button type="button" class="contact-secondary" onClick={() => done(null, false)}>Cancel</button>
        </div>
      </fieldset>
    </form>
  );
}
