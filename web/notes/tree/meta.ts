// The last-edit label of a note row: "3 Feb", "3 Feb 2025" in another year,
// with " · 14:05" when the stamp carries a time.

const MONTHS = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'];

export function lastEditLabel(stamp: string, today: string): string {
  const day = Number(stamp.slice(8, 10));
  const month = MONTHS[Number(stamp.slice(5, 7)) - 1] ?? '';
  const year = stamp.slice(0, 4) === today.slice(0, 4) ? '' : ` ${stamp.slice(0, 4)}`;
  const time = stamp.length >= 16 ? ` · ${stamp.slice(11, 16)}` : '';
  return `${day} ${month}${year}${time}`;
}
