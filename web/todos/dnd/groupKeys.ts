// The drop keys of the day groups the todos page shows.

/** Overdue and month groups take no drops; a day takes its day; "No date" unplans. */
export function dayGroupDropKey(groupKey: string): string {
  if (groupKey === '~nodate') return 'nodate';
  if (groupKey.startsWith('day:')) return groupKey;
  const day = /^1(\d{4}-\d{2}-\d{2})$/.exec(groupKey);
  if (day) return `day:${day[1]}`;
  return `none:${groupKey}`;
}
