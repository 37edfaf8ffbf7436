// Formatting commands of the note text area: each turns the text and its
// selection into new text and a new selection.

export interface Selection {
  text: string;
  start: number;
  end: number;
}

export interface FormatEntry {
  id: string;
  label: string;
  /** Key combinations in the shortcut table's form; empty when none. */
  keys: string[];
}

export const FORMAT_ENTRIES: readonly FormatEntry[] = [
  { id: 'bold', label: 'Bold', keys: ['Mod-b'] },
  { id: 'italic', label: 'Italic', keys: ['Mod-i'] },
  { id: 'text', label: 'Plain paragraph', keys: ['Mod-Alt-0'] },
  ...[1, 2, 3, 4, 5, 6].map((n) => ({ id: `h${n}`, label: `Heading ${n}`, keys: [`Mod-Alt-${n}`] })),
  { id: 'bullet', label: 'Bullet list', keys: ['Mod-Shift-8'] },
  { id: 'numbered', label: 'Numbered list', keys: ['Mod-Shift-7'] },
  { id: 'checklist', label: 'Checklist', keys: ['Mod-Shift-9'] },
  { id: 'quote', label: 'Quote', keys: ['Mod-Shift-.'] },
  { id: 'strike', label: 'Strikethrough', keys: ['Mod-Shift-x'] },
  { id: 'inline-code', label: 'Inline code', keys: ['Mod-e', 'Mod-`'] },
  { id: 'code-block', label: 'Code block', keys: ['Mod-Shift-c', 'Mod-Alt-c'] },
  { id: 'link', label: 'Link', keys: ['Mod-Shift-k'] },
  { id: 'divider', label: 'Divider', keys: [] },
  { id: 'table', label: 'Table', keys: [] },
  { id: 'clear', label: 'Clear formatting', keys: ['Mod-Shift-Backspace'] },
];

const LINE_PREFIX = /^(#{1,6} |> |[-*+] \[[ xX]\] |[-*+] |\d{1,9}[.)] )/;

function wrap(s: Selection, before: string, after = before): Selection {
  const inner = s.text.slice(s.start, s.end);
  const text = s.text.slice(0, s.start) + before + inner + after + s.text.slice(s.end);
  return { text, start: s.start + before.length, end: s.end + before.length };
}

// Replaces each selected line's block prefix with `prefix(n)`.
function prefixLines(s: Selection, prefix: (n: number) => string): Selection {
  const from = s.text.lastIndexOf('\n', s.start - 1) + 1;
  const nextBreak = s.text.indexOf('\n', s.end);
  const to = nextBreak < 0 ? s.text.length : nextBreak;
  const lines = s.text.slice(from, to).split('\n').map((line, n) => prefix(n) + line.replace(LINE_PREFIX, ''));
  const block = lines.join('\n');
  return { text: s.text.slice(0, from) + block + s.text.slice(to), start: from, end: from + block.length };
}

function insertBlock(s: Selection, block: string): Selection {
  const before = s.start === 0 || s.text[s.start - 1] === '\n' ? '' : '\n';
  const text = s.text.slice(0, s.start) + before + block + '\n' + s.text.slice(s.end);
  const caret = s.start + before.length + block.length + 1;
  return { text, start: caret, end: caret };
}

/** The text after a formatting command; the unchanged selection for an unknown id. */
export function applyFormat(id: string, s: Selection): Selection {
  const heading = /^h([1-6])$/.exec(id);
  if (heading) return prefixLines(s, () => '#'.repeat(Number(heading[1])) + ' ');
  switch (id) {
    case 'bold':
      return wrap(s, '**');
    case 'italic':
      return wrap(s, '*');
    case 'strike':
      return wrap(s, '~~');
    case 'inline-code':
      return wrap(s, '`');
    case 'link':
      return wrap(s, '[', '](https://)');
    case 'code-block':
      return wrap(s, '```\n', '\n```');
    case 'text':
      return prefixLines(s, () => '');
    case 'bullet':
      return prefixLines(s, () => '- ');
    case 'numbered':
      return prefixLines(s, (n) => `${n + 1}. `);
    case 'checklist':
      return prefixLines(s, () => '- [ ] ');
    case 'quote':
      return prefixLines(s, () => '> ');
    case 'divider':
      return insertBlock(s, '---');
    case 'table':
      return insertBlock(s, '| Column | Column |\n| --- | --- |\n|  |  |');
    case 'clear': {
      const inner = s.text.slice(s.start, s.end).replace(/\*\*|__|~~|[*_`]/g, '');
      const cleared = prefixLines({ text: s.text.slice(0, s.start) + inner + s.text.slice(s.end), start: s.start, end: s.start + inner.length }, () => '');
      return cleared;
    }
    default:
      return s;
  }
}
