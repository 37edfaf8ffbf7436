// Toggling a task by the source line its list item starts on.

const ITEM_TASK = /^( *(?:[-*+]|\d{1,9}[.)])[ \t]+\[)([ xX])(\] )/;

/**
 * The text with the task marker of line `line` (0-based) flipped: "[ ]" to
 * "[x]", "[x]"/"[X]" to "[ ]". Only that one character changes; line ends
 * stay as they were. Null when the line is not a list item with a task marker.
 */
export function toggleTask(text: string, line: number): string | null {
  if (!Number.isInteger(line) || line < 0) return null;
  let start = 0;
  for (let n = 0; n < line; n++) {
    const next = nextLineStart(text, start);
    if (next < 0) return null;
    start = next;
  }
  const end = lineEnd(text, start);
  const match = ITEM_TASK.exec(text.slice(start, end));
  if (!match) return null;
  const at = start + match[1]!.length;
  return text.slice(0, at) + (match[2] === ' ' ? 'x' : ' ') + text.slice(at + 1);
}

function lineEnd(text: string, from: number): number {
  for (let i = from; i < text.length; i++) if (text[i] === '\n' || text[i] === '\r') return i;
  return text.length;
}

function nextLineStart(text: string, from: number): number {
  const end = lineEnd(text, from);
  if (end >= text.length) return -1;
  return text[end] === '\r' && text[end + 1] === '\n' ? end + 2 : end + 1;
}
