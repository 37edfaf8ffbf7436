import { useState } from 'preact/hooks';
import { normalise } from '../../../data/model/text';
import { Icon } from '../../ui/Icon';
import { useListKeys } from './list';
import { closePicker, type OptionRequest } from './store';

interface Row {
  key: string;
  label: string;
  checked?: boolean;
  run: () => void;
}

export function OptionPicker({ request }: { request: OptionRequest }) {
  const [text, setText] = useState('');
  const labelOf = (option: string) => (request.labels && Object.hasOwn(request.labels, option) ? request.labels[option]! : option);
  const query = normalise(text);
  const pick = (value: string | undefined) => {
    closePicker();
    request.onpick(value);
  };
  const rows: Row[] = request.options
    .filter((option) => normalise(labelOf(option)).includes(query))
    .map((option) => ({ key: option, label: labelOf(option), checked: option === request.value, run: () => pick(option) }));
  const exact = request.options.some((option) => normalise(labelOf(option)) === query);
  if (request.oncreate && query && !exact) {
    rows.push({
      key: '\0create',
      label: `Create ‘${text.trim()}’`,
      run: () => {
        closePicker();
        request.oncreate!(text.trim());
      },
    });
  }
  if (request.allowClear && request.value !== undefined && request.value !== '') {
    rows.push({ key: '\0clear', label: 'Clear', run: () => pick(undefined) });
  }
  const keys = useListKeys(rows.length, (i) => rows[i]!.run(), closePicker);
  const searchable = request.options.length > 6 || !!request.oncreate;
  return (
    <div class="picker-body" onKeyDown={keys.onKeyDown} tabIndex={-1}>
      {searchable && (
        <input
          class="picker-input"
          type="text"
          aria-label={request.label ?? 'Search'}
          placeholder="Search…"
          value={text}
          onInput={(e) => {
            setText((e.currentTarget as HTMLInputElement).value);
            keys.reset();
          }}
        />
      )}
      <div class="picker-list" role="listbox" aria-label={request.label ?? 'Options'}>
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
            {row.label}
          </div>
        ))}
      </div>
    </div>
  );
}
