/** Tab widths: tabs share the strip, between 28–40 px at the least and 148 px at the most. */
export const TAB_GAP = 4;
export const TAB_MAX = 148;

export function tabWidth(count: number, available: number): number {
  if (count === 0) return TAB_MAX;
  const w = Math.max(28, available);
  return Math.max(Math.min(40, w), Math.min(TAB_MAX, (w - TAB_GAP * (count - 1)) / count));
}
