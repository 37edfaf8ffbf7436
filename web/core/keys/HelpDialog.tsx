/** The keyboard help: every shortcut, searchable, in a modal dialog. */
import { useEffect, useRef, useState } from 'preact/hooks';
import { trapFocus } from '../overlays/trapFocus';
import { Icon } from '../ui/Icon';
import { describeKeys, IS_APPLE, shortcutCombo } from './combo';
import { referenceList, SHORTCUT_GROUPS, SHORTCUTS, type ShortcutGroup } from './shortcuts';

export interface HelpRow {
  label: string;
  group: ShortcutGroup;
  keys: string;
  /** Formatting commands apply their format when the help was opened from an editor. */
  run?: () => void;
}

/** Formatting commands the note editor adds to the help. */
export const formattingRows: { current: () => HelpRow[] } = { current: () => [] };

export function helpRows(apple = IS_APPLE): HelpRow[] {
  const table = SHORTCUTS.map((s) => ({ label: s.label, group: s.group, keys: describeKeys(shortcutCombo(s.key), apple) }));
  const reference = referenceList(apple).map((r) => ({ label: r.label, group: 'Lists & menus' as const, keys: r.keys }));
  return [...table, ...formattingRows.current(), ...reference];
}

export function filterHelp(rows: HelpRow[], text: string): HelpRow[] {
  const needle = text.trim().toLowerCase();
  return rows.filter((row) => `${row.label} ${row.group} ${row.keys}`.toLowerCase().includes(needle));
}

export function HelpDialog({ onClose }: { onClose: () => void }) {
  const box = useRef<HTMLDivElement>(null);
  const search = useRef<HTMLInputElement>(null);
  const [text, setText] = useState('');
  useEffect(() => {
    const el = box.current;
    if (!el) return;
    const release = trapFocus(el, onClose);
    requestAnimationFrame(() => search.current?.focus());
    return release;
  }, []);
  const rows = filterHelp(helpRows(), text);
  return (
    <div class="dialog-layer">
      <div class="dialog-backdrop" aria-hidden="true" />
      <div ref={box} class="dialog help-dialog" role="dialog" aria-modal="true" aria-labelledby="help-title" aria-describedby="help-lead" tabIndex={-1}>
        <header class="dialog-header">
          <div>
            <h2 id="help-title">Keyboard shortcuts</h2>
            <p id="help-lead" class="muted">
              Navigate, write and organise without leaving the keyboard.
            </p>
          </div>
          <button type="button" class="icon-button" aria-label="Close keyboard shortcuts" onClick={onClose}>
            <Icon name="close" />
          </button>
        </header>
        <label class="help-search">
          <Icon name="search" size={14} />
          <input
            ref={search}
            type="search"
            aria-label="Search shortcuts"
            placeholder="Search shortcuts…"
            value={text}
            onInput={(e) => setText((e.currentTarget as HTMLInputElement).value)}
          />
        </label>
        <div class="help-body">
          {rows.length === 0 && <p class="empty-note">No shortcuts match.</p>}
          {SHORTCUT_GROUPS.map((group) => {
            const list = rows.filter((r) => r.group === group);
            if (list.length === 0) return null;
            return (
              <section key={group} class="help-group" aria-label={group}>
                <h3>{group}</h3>
                <dl>
                  {list.map((row) => (
                    <div key={`${row.label}${row.keys}`} class="help-row">
                      <dt>{row.run ? <button type="button" class="link-button" onClick={row.run}>{row.label}</button> : row.label}</dt>
                      <dd>
                        {row.keys ? (
                          row.keys.split(' + ').map((cap, i) => (
                            <span key={i}>
                              {i > 0 && <span class="plus"> + </span>}
                              <kbd>{cap}</kbd>
                            </span>
                          ))
                        ) : (
                          '—'
                        )}
                      </dd>
                    </div>
                  ))}
                </dl>
              </section>
            );
          })}
        </div>
      </div>
    </div>
  );
}
