/** The todos entry of the tool rail, with its badge: open todos due today or earlier. */
import { Icon } from '../core/ui/Icon';
import { useTooltip } from '../core/ui/tooltip';
import { router } from '../core/router';
import { appState } from '../data/state/app';
import { TODOS_ENTRY } from './commands';
import { badgeCount } from './model';

export function TodosRailEntry() {
  const count = badgeCount(appState.state.value, appState.today.value);
  const current = router.loc.value.path.startsWith('/todos');
  const ref = useTooltip<HTMLAnchorElement>(count > 0 ? `${TODOS_ENTRY.label} · ${count} due` : TODOS_ENTRY.label);
  return (
    <a ref={ref} class={`rail-tool rail-todos${current ? ' pressed' : ''}`} href={TODOS_ENTRY.route} aria-label={TODOS_ENTRY.label} aria-current={current ? 'page' : undefined}>
      <Icon name={TODOS_ENTRY.icon} size={16} />
      {count > 0 && (
        <span class="rail-badge" aria-label={`${count} due`}>
          {count > 99 ? '99+' : count}
        </span>
      )}
    </a>
  );
}
