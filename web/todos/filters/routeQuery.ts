// The page's query in the route: the filter `f`, the sort `s` and the group
// mode `g`. Changing one rewrites the query in place, keeping the scroll.

import { router } from '../../core/router';
import { writeQuery } from './language';

/** Sets or removes query parameters of the current route (a new history entry when asked). */
export function setRouteQuery(changes: Record<string, string | null>, options: { push?: boolean } = {}): void {
  const loc = router.loc.peek();
  const params = new Map<string, string>();
  for (const [name, value] of loc.query) if (!params.has(name)) params.set(name, value);
  for (const [name, value] of Object.entries(changes)) {
    if (value === null || value === '') params.delete(name);
    else params.set(name, value);
  }
  const query = writeQuery([...params.entries()]);
  router.go(`#${loc.path}${query ? `?${query}` : ''}`, { replace: !options.push, keepScroll: true });
}
