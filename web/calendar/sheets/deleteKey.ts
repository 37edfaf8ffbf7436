/**
 * Ctrl/⌘+Backspace in a sheet deletes its record, except in a text field,
 * where it deletes a word as everywhere else.
 */
export function isSheetDeleteKey(event: KeyboardEvent): boolean {
  if (event.key !== 'Backspace' || !(event.ctrlKey || event.metaKey) || event.altKey || event.shiftKey) return false;
  const target = event.target as HTMLElement | null;
  return !target?.closest?.('input, textarea, select, [contenteditable]:not([contenteditable="false"])');
}
