import { useState } from 'preact/hooks';
import { Icon } from '../../ui/Icon';
import { errorToast } from '../toasts';
import { useListKeys } from './list';
import { closePicker, pickerData, type RecordRequest } from './store';

interface Row {
  key: string;
  label: string;
  meta?: string;
  checked?: boolean;
  run: () => void;
}

export function RecordPicker({ request }: { request: RecordRequest }) {
  const [text, setText] = useState('');
  const [selected, setSelected] = useState<string[]>(request.selected ?? []);
  const data = pickerData.current;
  const choose = (id: string | undefined) => {
    if (!request.many) {
      closePicker();
      request.onpick(id);
      return;
    }
    if (id === undefined) return;
    setSelected(selected.includes(id) ? selected.filter((s) => s !== id) : [...selected, id]);
    request.onpick(id);
    setText('');
  };
  const rows: Row[] = [];
  if (text.trim() === '') {
    const recent = data.recent(request.to).slice(0, 5);
    const listed = recent.map((r) => r.id);
    const front = [...selected].filter((id) => !listed.includes(id));
    for (const id of front) listed.unshift(id);
    for (const id of listed) {
      rows.push({ key: id, label: data.title(id), checked: selected.includes(id), run: () => choose(id) });
    }
    if (request.allowClear && !request.many && selected.length > 0) {
      rows.push({ key: '\0clear', label: `Remove ${(request.label ?? 'value').toLowerCase()}`, run: () => choose(undefined) });
    }
  } else {
    for (const hit of data.search(text, request.to).slice(0, 8)) {
      rows.push({ key: hit.id, label: hit.title, meta: hit.meta, checked: selected.includes(hit.id), run: () => choose(hit.id) });
    }
    for (const kind of data.creatable(request.to).filter((k) => k.type !== 'note' && k.type !== 'topic')) {
      rows.push({
        key: `\0create-${kind.type}`,
        label: `Create ‘${text.trim()}’ as ${kind.label.toLowerCase()}`,
        run: () =>
          void data.create(kind.type, text.trim()).then(
            (id) => id && choose(id),
            (error: unknown) => errorToast(error),
          ),
      });
    }
  }
  const keys = useListKeys(rows.length, (i) => rows[i]!.run(), closePicker);
  return (
    <div class="picker-body" onKeyDown={keys.onKeyDown}>
      <input
        class="picker-input"
        type="text"
        aria-label={request.label ?? 'Find a record'}
        placeholder="Type to search…"
        value={text}
        onInput={(e) => {
          setText((e.currentTarget as HTMLInputElement).value);
          keys.reset();
        }}
      />
      {text.trim() === '' && rows.length > 0 && <p class="picker-heading">Recent</p>}
      <div class="picker-list" role="listbox" aria-multiselectable={request.many ? 'true' : undefined} aria-label="Records">
        {rows.map((row, i) => (
          <div
            key={row.key}
            role="option"
            aria-selected={i === keys.highlight}
            class={i === keys.highlight ? 'picker-row active' : 'picker-row'}
            onPointerEnter={() => keys.setHighlight(i)}
            onClick={row.run}
          >
            <span class="picker-check">{row.checked && <Icon name="check" size={14} />}</span>
            <span>{row.label}</span>
            {row.meta && <span class="picker-meta">{row.meta}</span>}
          </div>
        ))}
        {rows.length === 0 && <p class="picker-empty">Type to search.</p>}
      </div>
    </div>
  );
}
