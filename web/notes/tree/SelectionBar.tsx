/** The bar under a panel while rows are selected: move, archive or delete them together. */
import { useState } from 'preact/hooks';
import { confirm } from '../../core/overlays/confirm';
import { Icon } from '../../core/ui/Icon';
import { deleteCheck } from '../../data/ops/folderRules';
import { deletability } from '../../data/model/deletability';
import type { WorkspaceState } from '../../data/types';
import { contactEntry } from '../../contacts/listing';
import { downloadText, exportSelected } from '../../contacts/overview/exportSelected';
import { flush } from '../../core/workspace/data';
import { appState } from '../../data/state/app';
import { moveWithPicker, run } from './actions';

interface Props {
  state: WorkspaceState;
  ids: readonly string[];
  clear(): void;
  /** Where focus goes after a successful action. */
  afterSuccess(): void;
}

function deleteRefusal(state: WorkspaceState, ids: readonly string[]): string | undefined {
  for (const id of ids) {
    const rec = state.recs.get(id);
    const refused = rec?.type === 'folder' ? deleteCheck(state, id) : rec ? deletability(rec, state) : undefined;
    if (refused) return refused;
  }
  return undefined;
}

export function SelectionBar({ state, ids, clear, afterSuccess }: Props) {
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState('');
  const recs = ids.map((id) => state.recs.get(id)).filter((r) => r !== undefined);
  const folders = recs.filter((r) => r.type === 'folder');
  const fixed = folders.some((f) => f.locked || typeof f.bind === 'string');
  const refusal = deleteRefusal(state, ids);

  const act = async (op: string, args: Record<string, unknown>) => {
    setBusy(true);
    setError('');
    const outcome = await run(op, args);
    setBusy(false);
    if (outcome.ok) {
      clear();
      afterSuccess();
    } else {
      setError(outcome.message || 'Could not update the selection');
    }
  };
  const exportCsv = async () => {
    const listed = recs.flatMap((rec) => (rec.type === 'item' ? [contactEntry(rec, state.bodies.get(rec.id))] : []));
    try {
      await exportSelected(listed, ids, { flushBefore: flush, confirm, download: downloadText, state: () => appState.state.peek() });
    } catch (e) {
      setError(e instanceof Error ? e.message : 'Could not update the selection');
    }
  };
  const remove = async () => {
    const n = ids.length;
    const withFolders = folders.length > 0;
    const noun = withFolders ? (n === 1 ? 'item' : 'items') : n === 1 ? 'note' : 'notes';
    const events = recs.some((r) => r.type === 'item' && (r.task !== undefined || r.time !== undefined));
    const answer = await confirm({
      title: `Delete ${n} selected ${noun}?`,
      text: withFolders
        ? 'Selected notes are deleted. Unselected notes and subfolders inside deleted folders are kept in their parent folder.'
        : 'Links to these notes may become broken. You can undo this action.',
      ...(events ? { text2: 'Task or event items belonging to selected notes are deleted with them.' } : {}),
      confirm: 'Delete selected',
      danger: true,
    });
    if (answer.ok) await act('notes.sidebar.bulk', { ids: [...ids], action: 'delete' });
  };

  return (
    <div class="notes-selection">
      <div class="notes-selection-bar" role="toolbar" aria-label="Selected sidebar actions">
        <span class="notes-selection-count">{ids.length} selected</span>
        {folders.length === 0 && (
          <button type="button" class="icon-button" disabled={busy} aria-label="Export selected contacts" title="Export selected contacts" onClick={() => void exportCsv()}>
            <Icon name="upload" size={14} />
          </button>
        )}
        <button
          type="button" class="icon-button" disabled={busy || fixed} aria-label="Move selected items" title="Move selected items"
          onClick={(e) => moveWithPicker(ids, e.currentTarget, () => clear(), true)}
        >
          <Icon name="folder" size={14} />
        </button>
        <button
          type="button" class="icon-button" disabled={busy || folders.length > 0} aria-label="Archive selected notes"
          title={folders.length > 0 ? 'Select notes without folders to archive.' : 'Archive selected notes'}
          onClick={() => void act('notes.sidebar.bulk', { ids: [...ids], action: 'archive' })}
        >
          <Icon name="download" size={14} />
        </button>
        <button
          type="button" class="icon-button danger" disabled={busy || !!refusal} aria-label="Delete selected items"
          title={refusal ?? 'Delete selected items'} onClick={() => void remove()}
        >
          <Icon name="trash" size={14} />
        </button>
        <button type="button" class="icon-button" disabled={busy} aria-label="Clear sidebar selection" title="Clear selection · Esc" onClick={clear}>
          <Icon name="close" size={14} />
        </button>
      </div>
      {error && <p class="notes-panel-error" role="alert">{error}</p>}
    </div>
  );
}
