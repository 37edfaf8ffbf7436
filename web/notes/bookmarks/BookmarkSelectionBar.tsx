/** The bar under the bookmarks while some are selected: move them to a group, or remove them. */
import { useState } from 'preact/hooks';
import { confirm } from '../../core/overlays/confirm';
import { openMenu } from '../../core/overlays/menu';
import { Icon } from '../../core/ui/Icon';
import type { Bookmark } from '../../data/notebook/bookmarks';
import type { WorkspaceState } from '../../data/types';
import { batchBookmarks } from './actions';
import { groupChoices } from './rows';

interface Props {
  list: readonly Bookmark[];
  state: WorkspaceState;
  today: string;
  ids: readonly string[];
  clear(): void;
  report(error: string | null): void;
}

export function BookmarkSelectionBar({ list, state, today, ids, clear, report }: Props) {
  const [busy, setBusy] = useState(false);
  const batch = async (args: Record<string, unknown>) => {
    setBusy(true);
    const refused = await batchBookmarks({ ids: [...ids], ...args });
    setBusy(false);
    report(refused);
    if (!refused) clear();
  };
  const chooseGroup = (anchor: HTMLElement) => {
    const groups = groupChoices(list, ids, state, today);
    openMenu(
      anchor,
      [
        { id: 'root', label: 'Bookmarks root', run: () => void batch({ action: 'move', parent: null }) },
        ...groups.map((row) => ({ id: row.id, label: `${'\u00a0\u00a0'.repeat(row.depth)}${row.title}`, icon: 'folder', run: () => void batch({ action: 'move', parent: row.id }) })),
      ],
      { label: 'Move selected bookmarks', search: 'Find a bookmark group…' },
    );
  };
  const remove = async () => {
    const answer = await confirm({
      title: `Remove ${ids.length} selected bookmarks?`,
      text: 'Only bookmark entries are removed. Your contacts and folders are kept; unselected children of removed groups stay bookmarked.',
      confirm: 'Remove bookmarks',
      danger: true,
    });
    if (answer.ok) await batch({ action: 'remove' });
  };
  return (
    <div class="notes-selection">
      <div class="notes-selection-bar" role="toolbar" aria-label="Selected sidebar actions">
        <span class="notes-selection-count">{ids.length} selected</span>
        <button
          type="button" class="icon-button" disabled={busy} aria-label="Move selected bookmarks to group" title="Move selected bookmarks to group"
          onClick={(e) => chooseGroup(e.currentTarget)}
        >
          <Icon name="folder-move" size={15} />
        </button>
        <button
          type="button" class="icon-button danger" disabled={busy} aria-label="Remove selected bookmarks" title="Remove selected bookmarks"
          onClick={() => void remove()}
        >
          <Icon name="trash" size={15} />
        </button>
        <button type="button" class="icon-button" disabled={busy} aria-label="Clear sidebar selection" title="Clear selection · Esc" onClick={clear}>
          <Icon name="close" size={14} />
        </button>
      </div>
    </div>
  );
}
