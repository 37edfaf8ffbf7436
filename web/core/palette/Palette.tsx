/** The search palette: one dialog that finds contacts and runs commands. */
import { Fragment } from 'preact';
import { useEffect, useMemo, useRef, useState } from 'preact/hooks';
import { appState } from '../../data/state/app';
import type { SearchResult } from '../../data/search';
import { features } from '../registry';
import { router } from '../router';
import { trapFocus } from '../overlays/trapFocus';
import { Icon } from '../ui/Icon';
import { openNote } from '../workspace/store';
import { pref, routeOf, state } from '../workspace/data';
import { allCommands } from './commands';
import { paletteRows, readCreation, readScope, type PaletteRow, type Scope } from './rows';
import { closePalette, palette } from './store';
import './palette.css';

const DOT = ' \u00b7 ';
const SCOPES: { scope: Scope; label: string }[] = [
  { scope: 'all', label: 'All' },
  { scope: 'commands', label: '> Commands' },
  { scope: 'create', label: '+ Create' },
];

function metaOf(result: SearchResult): string {
  const s = state.peek();
  const record = s.recs.get(result.id);
  const entry = features.typeEntry(result.type);
  const subtitle = record && entry?.subtitle ? entry.subtitle(record, s, appState.today.peek()) : (entry?.label ?? result.type);
  return result.archived ? `${subtitle}${DOT}archived` : subtitle;
}

const usage = () => {
  const value = pref('usage');
  return value && typeof value === 'object' && !Array.isArray(value) ? (value as Record<string, number>) : {};
};
const recent = () => {
  const value = pref('recent');
  return Array.isArray(value) ? value.filter((id): id is string => typeof id === 'string') : [];
};

function rowIcon(row: PaletteRow): string {
  if (row.kind === 'record' || row.kind === 'new-note') return 'note';
  if (row.cmd?.id === 'create.folder') return 'folder-plus';
  if (row.cmd?.id === 'go.daily') return 'calendar';
  return row.cmd?.icon ?? 'plus';
}

export function Palette({ scope: initialScope }: { scope: Scope }) {
  const box = useRef<HTMLDivElement>(null);
  const input = useRef<HTMLInputElement>(null);
  const list = useRef<HTMLDivElement>(null);
  const [text, setText] = useState('');
  const [scope, setScope] = useState<Scope>(initialScope);
  const [selected, setSelected] = useState(0);
  const [error, setError] = useState('');
  const [busy, setBusy] = useState(false);
  const current = state.value;
  const today = appState.today.value;

  useEffect(() => {
    const el = box.current;
    if (!el) return;
    const release = trapFocus(el, closePalette);
    input.current?.focus();
    return release;
  }, []);

  const rows = useMemo(
    () => paletteRows({ state: current, text, scope, today, commands: allCommands(), recent: recent(), usage: usage(), meta: metaOf }),
    [current, text, scope, today],
  );
  const at = rows.length === 0 ? 0 : Math.min(selected, rows.length - 1);

  useEffect(() => {
    list.current?.querySelector('[aria-selected="true"]')?.scrollIntoView?.({ block: 'nearest' });
  }, [at, rows]);

  const change = (nextText: string, nextScope = scope) => {
    setText(nextText);
    setScope(nextScope);
    setSelected(0);
    setError('');
  };

  const run = async (row: PaletteRow | undefined) => {
    if (!row || busy) return;
    if (row.kind === 'record' && row.id) {
      closePalette();
      if (row.type === 'note') void openNote(row.id);
      else router.go(routeOf(state.peek(), row.id));
      return;
    }
    const command = row.cmd;
    if (!command) return;
    if (command.id === 'create.folder' && !row.arg) {
      change('new folder ', 'all');
      input.current?.focus();
      return;
    }
    const creates = command.group === 'Create' || command.id === 'go.daily';
    if (!creates) {
      closePalette();
      await command.run(row.arg ?? '');
      return;
    }
    setBusy(true);
    try {
      await command.run(row.arg ?? '');
      closePalette();
    } catch (failure) {
      setError(failure instanceof Error && failure.message ? failure.message : 'Could not save. Your text is still here.');
    } finally {
      setBusy(false);
    }
  };

  const onKeyDown = (event: KeyboardEvent) => {
    if (event.isComposing) return;
    if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
      event.preventDefault();
      const step = event.key === 'ArrowDown' ? 1 : -1;
      setSelected(rows.length === 0 ? 0 : (at + step + rows.length) % rows.length);
    } else if (event.key === 'Enter' && (event.ctrlKey || event.metaKey)) {
      event.preventDefault();
      const { scope: asked, query } = readScope(text, scope);
      if (asked === 'commands' || query === '') return;
      const name = readCreation(query, 'New contact').replace(/^new contact\s*/i, '');
      const create = allCommands().find((c) => c.id === 'create.note');
      if (create) void run({ key: 'new:typed', group: 'Create', score: 99, label: name, kind: 'new-note', cmd: create, arg: name });
    } else if (event.key === 'Enter') {
      event.preventDefault();
      void run(rows[at]);
    }
  };

  let lastGroup = '';
  return (
    <div class="dialog-layer palette-layer">
      <div class="dialog-backdrop" aria-hidden="true" onClick={closePalette} />
      <div
        ref={box}
        class="dialog palette"
        role="dialog"
        aria-modal="true"
        aria-label="Search contacts and commands"
        aria-busy={busy ? 'true' : undefined}
        tabIndex={-1}
        onKeyDown={onKeyDown}
      >
        <label class="palette-search">
          <Icon name="search" size={16} />
          <input
            ref={input}
            type="text"
            role="combobox"
            aria-expanded="true"
            aria-controls="palette-list"
            aria-activedescendant={rows[at] ? `palette-row-${at}` : undefined}
            aria-label="Search contacts and commands"
            placeholder="Search, type a title, or use > commands / + create…"
            value={text}
            disabled={busy}
            spellcheck={false}
            autocomplete="off"
            onInput={(e) => change((e.currentTarget as HTMLInputElement).value)}
          />
        </label>
        <div class="palette-scopes" role="group" aria-label="Search in">
          {SCOPES.map((s) => (
            <button
              key={s.scope}
              type="button"
              class={scope === s.scope ? 'chip active' : 'chip'}
              aria-pressed={scope === s.scope}
              disabled={busy}
              onClick={() => {
                change(text, s.scope);
                input.current?.focus();
              }}
            >
              {s.label}
            </button>
          ))}
        </div>
        {error && (
          <p class="palette-error" role="alert">
            {error}
          </p>
        )}
        <div ref={list} id="palette-list" class="palette-list" role="listbox" aria-label="Notes and commands">
          {rows.length === 0 && <p class="empty-note">No matching notes or commands.</p>}
          {rows.map((row, i) => {
            const heading = row.group !== lastGroup ? row.group : '';
            lastGroup = row.group;
            const hint = row.cmd?.kbd ?? '';
            return (
              <Fragment key={row.key}>
                {heading && (
                  <p class="palette-group" role="presentation">
                    {heading}
                  </p>
                )}
                <div
                  id={`palette-row-${i}`}
                  role="option"
                  aria-selected={i === at}
                  class={i === at ? 'palette-row active' : 'palette-row'}
                  data-kind={row.kind}
                  onPointerMove={() => i !== at && setSelected(i)}
                  onClick={() => void run(row)}
                >
                  <Icon name={rowIcon(row)} size={16} />
                  <span class="palette-text">
                    <span class="palette-label">{row.label}</span>
                    {row.meta && <span class="palette-meta">{row.meta}</span>}
                    {row.snippet && <span class="palette-snippet">{row.snippet}</span>}
                  </span>
                  {hint && <kbd class="palette-hint">{hint}</kbd>}
                </div>
              </Fragment>
            );
          })}
        </div>
      </div>
    </div>
  );
}

/** The palette while it is open; the workspace mounts this once. */
export function PaletteLayer() {
  const open = palette.value;
  return open ? <Palette key={open.seq} scope={open.scope} /> : null;
}
