/** One property of a record page: label, value, and the editor its kind needs. */
import { useEffect, useRef, useState } from 'preact/hooks';
import type { FieldDef } from '../../data/model/kinds';
import { title as recordTitle } from '../../data/model/naming';
import type { Rec } from '../../data/types';
import { appState } from '../../data/state/app';
import { openExternal } from '../../host/client';
import { openPicker } from '../overlays/pickers/store';
import { router } from '../router';
import { Icon } from '../ui/Icon';
import { routeOf, state } from '../workspace/data';
import { displayText, editText, fieldValue, isEmptyValue, isWebAddress, placeholderOf } from './fields';
import { run } from './operations';
import { RecordBadge } from './RecordBadge';

const COPYABLE = new Set(['email', 'phone', 'url']);

export function PropertyRow({ record, field, startEditing }: { record: Rec; field: FieldDef; startEditing?: boolean }) {
  const s = state.value;
  const today = appState.today.value;
  const value = fieldValue(record, field.key);
  const [editing, setEditing] = useState(!!startEditing && !['relation', 'select', 'date', 'bool'].includes(field.kind));
  const [text, setText] = useState('');
  const [error, setError] = useState('');
  const [flash, setFlash] = useState(false);
  const [copied, setCopied] = useState(false);
  const input = useRef<HTMLInputElement & HTMLTextAreaElement>(null);
  const locked = !!field.readonly || field.kind === 'computed';
  const lower = field.label.toLowerCase();
  const rowId = `prop-${record.id}-${field.key}`;

  useEffect(() => {
    if (!editing) return;
    setText(editText(field, value));
    requestAnimationFrame(() => input.current?.select());
  }, [editing]);

  useEffect(() => {
    if (!flash) return;
    const timer = setTimeout(() => setFlash(false), 140);
    return () => clearTimeout(timer);
  }, [flash]);

  const set = async (next: unknown) => {
    const outcome = await run('prop.set', { id: record.id, key: field.key, value: next });
    if (!outcome.ok) {
      setError(outcome.message);
      return false;
    }
    setError('');
    setEditing(false);
    setFlash(true);
    return true;
  };

  const commit = async () => {
    const typed = text.trim();
    if (typed === editText(field, value).trim()) {
      setEditing(false);
      setError('');
      return;
    }
    await set(typed === '' ? null : typed);
  };

  const begin = (anchor: HTMLElement) => {
    if (locked) return;
    if (field.kind === 'bool') return void set(!value);
    if (field.kind === 'date') {
      const near = typeof value === 'string' ? value : today;
      return openPicker({ kind: 'date', label: field.label, anchor, ...(typeof value === 'string' ? { value } : {}), near, onpick: (day) => void set(day ?? null) });
    }
    if (field.kind === 'select') {
      const options = field.dynamicOptions === 'categories' ? categories() : [...(field.options ?? [])];
      return openPicker({
        kind: 'select', label: field.label, anchor, options, ...(typeof value === 'string' ? { value } : {}),
        allowClear: true, onpick: (picked) => void set(picked ?? null),
      });
    }
    if (field.kind === 'relation') {
      const targets = isEmptyValue(value) ? [] : (Array.isArray(value) ? value : [value]).map(String);
      return openPicker({
        kind: 'relation', label: field.label, anchor, to: [...(field.to ?? [])], many: !!field.many, selected: targets, allowClear: true,
        onpick: (id) => {
          if (!field.many) return void set(id ?? null);
          if (id === undefined) return;
          const op = targets.includes(id) ? 'unlink' : 'link';
          void run(op, { from: record.id, rel: field.key, to: id }).then((outcome) => !outcome.ok && setError(outcome.message));
        },
      });
    }
    setEditing(true);
  };

  const onKeyDown = (event: KeyboardEvent) => {
    if (event.key === 'Escape') {
      event.preventDefault();
      event.stopPropagation();
      setEditing(false);
      setError('');
    } else if (event.key === 'Enter' && (field.kind !== 'longtext' || event.ctrlKey || event.metaKey)) {
      event.preventDefault();
      void commit();
    }
  };

  const shown = displayText(field, value, s, today);
  const address = typeof value === 'string' ? value : '';
  return (
    <div class={flash ? 'property-row flash' : 'property-row'} data-field={field.key}>
      <span class="property-label" id={`${rowId}-label`}>
        {field.label}
      </span>
      <div class="property-value">
        {editing ? (
          field.kind === 'longtext' ? (
            <textarea ref={input} rows={3} aria-labelledby={`${rowId}-label`} value={text} onInput={(e) => setText(e.currentTarget.value)} onKeyDown={onKeyDown} onBlur={() => void commit()} />
          ) : (
            <input
              ref={input}
              type={field.kind === 'time' ? 'time' : 'text'}
              inputMode={field.kind === 'money' || field.kind === 'number' ? 'decimal' : field.kind === 'email' ? 'email' : field.kind === 'phone' ? 'tel' : undefined}
              aria-labelledby={`${rowId}-label`}
              aria-invalid={error ? 'true' : undefined}
              aria-describedby={error ? `${rowId}-error` : undefined}
              value={text}
              onInput={(e) => setText(e.currentTarget.value)}
              onKeyDown={onKeyDown}
              onBlur={() => void commit()}
            />
          )
        ) : field.kind === 'bool' ? (
          <button type="button" role="switch" aria-checked={!!value} aria-labelledby={`${rowId}-label`} class="switch" disabled={locked} onClick={(e) => begin(e.currentTarget)} />
        ) : field.kind === 'relation' && !isEmptyValue(value) ? (
          <button type="button" class="value-button" aria-labelledby={`${rowId}-label`} onClick={(e) => begin(e.currentTarget)}>
            {(Array.isArray(value) ? value : [value]).map((id, i) => (
              <span key={String(id)}>
                {i > 0 && ', '}
                <a
                  class="relation-link"
                  href={routeOf(s, String(id))}
                  onClick={(e) => {
                    e.preventDefault();
                    e.stopPropagation();
                    if (s.recs.has(String(id))) router.go(routeOf(s, String(id)));
                  }}
                >
                  <RecordBadge record={s.recs.get(String(id))} />
                  {recordTitle(s.recs.get(String(id)), s)}
                </a>
              </span>
            ))}
            <Icon name="chevronDown" size={12} />
          </button>
        ) : (
          <button
            type="button"
            class={`value-button${shown ? '' : ' empty'}${locked ? ' locked' : ''}`}
            aria-disabled={locked ? 'true' : undefined}
            aria-labelledby={`${rowId}-label`}
            onClick={(e) => begin(e.currentTarget)}
          >
            {field.key === 'status' && record.type === 'project' && <span class={`status-dot ${statusTone(shown)}`} aria-hidden="true" />}
            <span>{shown || placeholderOf(field)}</span>
            {(field.kind === 'select' || field.kind === 'date' || field.kind === 'relation') && <Icon name="chevronDown" size={12} />}
          </button>
        )}
        {!editing && COPYABLE.has(field.kind) && address && (
          <button
            type="button"
            class="icon-button small"
            aria-label={copied ? 'Copied' : `Copy ${lower}`}
            title={copied ? 'Copied' : `Copy ${lower}`}
            onClick={() =>
              void navigator.clipboard?.writeText(address).then(
                () => {
                  setCopied(true);
                  setTimeout(() => setCopied(false), 1200);
                },
                () => undefined,
              )
            }
          >
            <Icon name={copied ? 'check' : 'copy'} size={14} />
          </button>
        )}
        {!editing && field.kind === 'url' && isWebAddress(address) && (
          <a
            class="open-link"
            href={address}
            target="_blank"
            rel="noopener noreferrer"
            aria-label={`Open ${lower}`}
            onClick={(e) => {
              // The desktop's browser opens it; the app's view stays where it is.
              e.preventDefault();
              openExternal(address);
            }}
          >
            Open ↗
          </a>
        )}
      </div>
      {error && (
        <p class="property-error" role="alert" id={`${rowId}-error`}>
          {error}
        </p>
      )}
    </div>
  );
}

function statusTone(status: string): string {
  return status === 'Active' ? 'success' : status === 'Paused' ? 'warning' : 'muted';
}

function categories(): string[] {
  const settings = [...state.peek().recs.values()].find((rec) => rec.type === 'settings');
  const list = (settings as { categories?: unknown } | undefined)?.categories;
  return Array.isArray(list) ? list.filter((c): c is string => typeof c === 'string') : [];
}
