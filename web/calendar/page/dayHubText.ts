/** The first three lines of a daily note that are not headings, without Markdown marks. */
export function notePreview(text: string): string[] {
  const lines: string[] = [];
  for (const raw of text.split('\n')) {
    if (/^\s*#/.test(raw)) continue;
    const line = raw
      .replace(/^\s*>\s?/, '')
      .replace(/^\s*(?:[-*+]|\d+[.)])\s+/, '')
      .replace(/^\[[ xX]\]\s*/, '')
      .replace(/[*_`]/g, '')
      .trim();
    if (line === '') continue;
    lines.push(line);
    if (lines.length === 3) break;
  }
  return lines;
}
