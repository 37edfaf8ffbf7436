/** "Add reminder…": an optional label, a list of moments ("Tomorrow 09:00" first highlighted), and Add. */
import { useContext, useState } from 'preact/hooks';
import { SheetDraft, type SheetProps } from '../../core/overlays/SheetHost';
import { SheetFrame } from '../../core/overlays/SheetFrame';
import { newOpId } from '../../data/model/ids';
import { dispatch } from '../../data/pipeline';
import { appState } from '../../data/state/app';
import { parseQuick } from '../../data/parse';
import { askPermissionOnce } from './notifications';
import { addReminderPresets } from './presets';

export default function AddReminderSheet({ sheet }: SheetProps) {
  const draft = useContext(SheetDraft);
  const now = appState.now.value;
  const today = appState.today.value;
  const presets = addReminderPresets(now);
  const [label, setLabel] = useState('');
  const [custom, setCustom] = useState('');
  const [highlight, setHighlight] = useState(Math.max(0, presets.findIndex((p) => p.label === 'Tomorrow 09:00')));
  const [error, setError] = useState('');
  const count = presets.length + 1;
  const customAt = (): string | undefined => {
    const parsed = parseQuick(custom, today);
    if (parsed.title !== '' || (!parsed.day && !parsed.time)) return undefined;
    return `${parsed.day ?? today}T${parsed.time ?? '09:00'}:00`;
  };

  const add = async () => {
    const at = highlight < presets.length ? presets[highlight]!.at : customAt();
    if (!at) {
      setError('Pick when');
      return;
    }
    const entry: Record<string, string> = { at };
    if (label.trim()) entry.label = label.trim();
    const result = await dispatch('reminder.add', { id: sheet.args.id, key: newOpId(), entry }, { onError: (e) => setError(e.message) });
    if (result) {
      void askPermissionOnce();
      draft.close();
    }
  };
  const onKey = (event: KeyboardEvent) => {
    if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
      event.preventDefault();
      setHighlight((highlight + (event.key === 'ArrowDown' ? 1 : count - 1)) % count);
    } else if (event.key === 'Enter' && !event.isComposing) {
      event.preventDefault();
      void add();
    }
  };
  return (
    <SheetFrame icon="bell" title="Add reminder" onClose={draft.close} primary={{ label: 'Add reminder ↵', run: () => void add() }}>
      <div class="add-reminder" onKeyDown={onKey}>
        <input
          class="add-reminder-label"
          type="text"
          autoFocus
          maxLength={80}
          aria-label="What about? (optional)"
          placeholder="What about? (optional)"
          value={label}
          onInput={(e) => setLabel((e.currentTarget as HTMLInputElement).value)}
        />
        {error && <p class="field-error" role="alert">{error}</p>}
        <ul class="add-reminder-list" role="listbox" aria-label="When">
          {presets.map((preset, i) => (
            <li key={preset.label} role="option" aria-selected={i === highlight} class={i === highlight ? 'highlight' : ''} onClick={() => setHighlight(i)}>
              <span>{preset.label}</span> <span class="add-reminder-date">{preset.date}</span>
            </li>
          ))}
          <li role="option" aria-selected={highlight === presets.length} class={highlight === presets.length ? 'highlight' : ''} onClick={() => setHighlight(presets.length)}>
            Custom…
          </li>
        </ul>
        {highlight === presets.length && (
          <input
            type="text"
            aria-label="Remind at"
            placeholder="Remind at: fri 9:00, jutri 18:00"
            value={custom}
            onInput={(e) => setCustom((e.currentTarget as HTMLInputElement).value)}
          />
        )}
      </div>
    </SheetFrame>
  );
}
