import { openSheet } from '../../core/overlays/sheets';
import { router } from '../../core/router';
import { clock } from '../../data/clock';
import { dispatch } from '../../data/pipeline';
import type { TimelineItem } from '../timeline/types';

/** Opens an entry: an event its event sheet, a todo its todo sheet, anything else its record. */
export function openEntry(item: Pick<TimelineItem, 'id' | 'kind' | 'href'>): void {
  if (item.href) router.go(item.href);
  else if (item.kind === 'event') openSheet('event', { id: item.id });
  else if (item.kind === 'todo') openSheet('todo', { id: item.id });
  else router.go(`#/todos/${encodeURIComponent(item.id.slice(item.id.indexOf(':') + 1))}`);
}

export const toggleEntry = (item: Pick<TimelineItem, 'id'>) => dispatch('todo.toggle', { id: item.id, at: clock.iso() });
