// "Formatting & shortcuts": the workspace's shortcuts with this note's
// formatting commands, searchable; a formatting entry applies and closes.

import { useEffect, useRef, useState } from 'preact/hooks';
import { describeKeys, IS_APPLE, shortcutCombo } from '../../../core/keys/combo';
import { filterHelp, helpRows, type HelpRow } from '../../../core/keys/HelpDialog';
import { SHORTCUT_GROUPS } from '../../../core/keys/shortcuts';
import { trapFocus } from '../../../core/overlays/trapFocus';
import { FORMAT_ENTRIES } from './format';

export const CLOSE_GUIDE_EVENT = 'kesto-close-format-guide';

/** The guide's rows: formatting entries (buttons when `apply` is given) among the shortcut table. */
export function guideRows(apply: ((id: string) => void) | undefined, apple = IS_APPLE): HelpRow[] {
  const formatting: HelpRow[] = FORMAT_ENTRIES.map((entry) => ({
    label: entry.label,
    group: 'Formatting',
    keys: entry.keys.length ? entry.keys.map((key) => describeKeys(shortcutCombo(key), apple)).join(' / ') : '—',
    run: apply && (() => apply(entry.id)),
  }));
  return [...helpRows(apple).filter((row) => row.group !== 'Formatting'), ...formatting];
}

export function ShortcutGuide({ onClose, apply, maxHeight }: { onClose: () => void; apply?: (id: string) => void; maxHeight?: number }) {
  const box = useRef<HTMLDivElement>(null);
  const search = useRef<HTMLInputElement>(null);
  const [text, setText] = useState('');
  useEffect(() => {
    const el = box.current;
    if (!el) return;
    const release = trapFocus(el, onClose);
    search.current?.focus();
    const outside = (event: PointerEvent) => {
      if (!el.contains(event.target as Node)) onClose();
    };
    document.addEventListener('pointerdown', outside, true);
    window.addEventListener(CLOSE_GUIDE_EVENT, onClose);
    return () => {
      release();
      document.removeEventListener('pointerdown', outside, true);
      window.removeEventListener(CLOSE_GUIDE_EVENT, onClose);
    };
  }, [onClose]);
  const rows = filterHelp(
    guideRows(apply && ((id) => (apply(id), onClose()))),
    text,
  );
  return (
    <div
      ref={box}
      class="note-guide"
      role="dialog"
      aria-label="Formatting & shortcuts"
      tabIndex={-1}
      style={{ maxHeight: `${Math.max(80, Math.min(480, maxHeight ?? 480))}px` }}
    >
      <h2 class="note-guide-title">Formatting &amp; shortcuts</h2>
      <input
        ref={search}
        type="search"
        class="contact-input"
        aria-label="Find a shortcut…"
        placeholder="Find a shortcut…"
        value={text}
        onInput={(event) => setText(event.currentTarget.value)}
      />
      <div class="note-guide-body">
        {rows.length === 0 && <p class="note-hint">No shortcuts match.</p>}
        {SHORTCUT_GROUPS.map((group) => {
          const list = rows.filter((row) => row.group === group);
          if (list.length === 0) return null;
          return (
            <section key={group} aria-label={group}>
              <h3>{group}</h3>
              <dl>
                {list.map((row) => (
                  <div key={`${row.label}${row.keys}`} class="note-guide-row">
                    <dt>
                      {row.run ? (
                        <button type="button" class="contact-link-button" onClick={row.run}>
                          {row.label}
                        </button>
                      ) : (
                        row.label
                      )}
                    </dt>
                    <dd>{row.keys || '—'}</dd>
                  </div>
                ))}
              </dl>
            </section>
          );
        })}
      </div>
      <p class="note-hint">Formatting applies to this note. F1 opens the full app guide.</p>
    </div>
  );
}
