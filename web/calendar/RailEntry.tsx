/** The calendar entry of the tool rail. */
import { Icon } from '../core/ui/Icon';
import { useTooltip } from '../core/ui/tooltip';
import { router } from '../core/router';
import { CALENDAR_ENTRY } from './commands';

export function CalendarRailEntry() {
  const current = router.loc.value.path.startsWith('/calendar');
  const ref = useTooltip<HTMLAnchorElement>(CALENDAR_ENTRY.label);
  return (
    <a ref={ref} class={`rail-tool rail-calendar${current ? ' pressed' : ''}`} href={CALENDAR_ENTRY.route} aria-label={CALENDAR_ENTRY.label} aria-current={current ? 'page' : undefined}>
      <Icon name={CALENDAR_ENTRY.icon} size={16} />
    </a>
  );
}
