/** The bulk-action bar, shown while anything is selected. */
import { openMenu } from '../../core/overlays/menu';
import { Icon } from '../../core/ui/Icon';
import { formatNumber } from '../../data/parse';
import { appState } from '../../data/state/app';
import { selection } from '../views/pageState';
import { BULK_ACTIONS } from './bulkActions';
import { bulkMenuItems, disabledReason, runBulkAction, running } from './bulkRun';
import { clear, hidden, MAX_SELECTED } from './selection';
import { changeSelection } from './selectionActions';

interface BarProps {
  /** Every member of the view in order; a selected id outside it is a ghost and never counted. */
  order: readonly string[];
  /** The rows the list shows now. */
  visible: readonly string[];
}

export function BulkBar({ order, visible }: BarProps) {
  const members = new Set(order);
  const ids = selection.value.ids.filter((id) => members.has(id));
  if (ids.length === 0) return null;
  const count = ids.length;
  const hiddenCount = hidden({ ids }, visible);
  const reason = disabledReason(count);
  const phone = appState.phone.value;
  const clearAll = () => changeSelection(clear(), visible);
  const more = (event: MouseEvent) => openMenu(event.currentTarget as HTMLElement, bulkMenuItems(order, visible), { label: `${formatNumber(count)} selected` });
  const actionButton = (index: number) => {
    const action = BULK_ACTIONS[index]!;
    const busy = running.value === action.id;
    return (
      <button
        key={action.id}
        type="button"
        class="chip bulk-action"
        disabled={!!reason || (!!running.value && !busy)}
        title={reason ?? `${action.label}${action.shortcut ? ` · ${action.shortcut}` : ''}`}
        onClick={(event) => void runBulkAction(action, order, visible, event.currentTarget as HTMLElement)}
      >
        <Icon name={busy ? 'spinner' : action.icon} size={14} />
        {action.label}
      </button>
    );
  };
  return (
    <div class="bulk-bar" role="toolbar" aria-label="Selected todos">
      {phone && (
        <button type="button" class="chip" onClick={clearAll}>
          Cancel
        </button>
      )}
      <span class="bulk-count">
        {formatNumber(count)} selected
        {count > MAX_SELECTED ? (
          ` · select at most ${formatNumber(MAX_SELECTED)}`
        ) : hiddenCount > 0 ? (
          <span title={`${formatNumber(hiddenCount)} selected rows are hidden by the filter or a collapsed group`}> · {formatNumber(hiddenCount)} hidden</span>
        ) : null}
      </span>
      {!phone && (
        <button type="button" class="chip" title="Clear selection · Esc" onClick={clearAll}>
          Clear selection
        </button>
      )}
      {phone ? actionButton(0) : BULK_ACTIONS.filter((a) => !a.dangerous).slice(0, 4).map((_, i) => actionButton(i))}
      <button type="button" class="icon-button" aria-label="More actions" aria-haspopup="menu" onClick={more}>
        <Icon name="more" size={14} />
      </button>
    </div>
  );
}
