import { useState } from 'preact/hooks';
import { normalise } from '../../../data/model/text';
import { Icon } from '../../ui/Icon';
import { errorToast } from '../toasts';
import { useListKeys } from './list';
import { closePicker, pickerData, type FolderRequest } from './store';

export function FolderPicker({ request }: { request: FolderRequest }) {
  const [text, setText] = useState('');
  const data = pickerData.current.folders(request.ids);
  const query = normalise(text);
  const rows = query
    ? data.rows.filter((row) => normalise(row.path).includes(query)).map((row) => ({ ...row, depth: 0, label: row.path, disabled: false }))
    : [
        ...data.rows.filter((row) => row.id === data.current).map((row) => ({ ...row, label: row.title, disabled: true })),
        ...data.rows.filter((row) => row.id !== data.current).map((row) => ({ ...row, label: row.title, disabled: false })),
      ];
  const pick = (id: string) => {
    closePicker();
    request.onpick(id);
  };
  const keys = useListKeys(rows.length, (i) => !rows[i]!.disabled && pick(rows[i]!.id), closePicker);
  const target = rows[keys.highlight]?.id ?? data.current;
  const targetTitle = target ? pickerData.current.title(target) : undefined;
  const create = async () => {
    try {
      const id = await pickerData.current.createFolder(text.trim() || 'New folder', target);
      if (id) pick(id);
    } catch (error) {
      errorToast(error);
    }
  };
  return (
    <div class="picker-body" onKeyDown={keys.onKeyDown}>
      <p class="picker-heading">{data.tree === 'notes' ? 'Notes' : 'Wiki'}</p>
      <input
        class="picker-input"
        type="text"
        aria-label={request.label ?? 'Move to folder'}
        placeholder="Find a folder…"
        value={text}
        onInput={(e) => {
          setText((e.currentTarget as HTMLInputElement).value);
          keys.reset();
        }}
      />
      <div class="picker-list" role="listbox" aria-label="Folders">
        {rows.map((row, i) => (
          <div
            key={row.id}
            role="option"
            aria-selected={i === keys.highlight}
            aria-disabled={row.disabled ? 'true' : undefined}
            class={i === keys.highlight ? 'picker-row active' : 'picker-row'}
            style={{ paddingLeft: `${8 + 16 * row.depth}px` }}
            onPointerEnter={() => keys.setHighlight(i)}
            onClick={() => !row.disabled && pick(row.id)}
          >
            <span class="picker-check">{row.disabled ? <Icon name="check" size={14} /> : <Icon name="folder" size={14} />}</span>
            {row.label}
          </div>
        ))}
        {rows.length === 0 && <p class="picker-empty">No other folder fits.</p>}
      </div>
      <button type="button" class="button ghost picker-create" onClick={() => void create()}>
        New folder{text.trim() ? ` ‘${text.trim()}’` : ''}
        {targetTitle ? ` in ${targetTitle}` : ''}
      </button>
    </div>
  );
}
