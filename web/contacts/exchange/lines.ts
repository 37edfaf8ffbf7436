// The line layer of a vCard file: physical lines, unfolding (including
// quoted-printable soft breaks) and splitting a logical line into its name,
// group, parameters and raw value.

export const MAX_LINE = 65_536;
const OVERSIZE_HEAD = 200;
const QP_LOOKAHEAD = 300;

export interface LogicalLine {
  /** The physical line (from 1) where this logical line began. */
  line: number;
  text: string;
  oversize: boolean;
}

export interface Property {
  group: string;
  name: string;
  params: Map<string, string[]>;
  raw: string;
}

const QP_PARAM = /(^|;)\s*(ENCODING\s*=\s*)?QUOTED-PRINTABLE\s*(;|$)/i;

function isQuotedPrintableLine(line: string): boolean {
  const colon = line.indexOf(':');
  const head = colon < 0 ? line.slice(0, QP_LOOKAHEAD) : line.slice(0, colon);
  return QP_PARAM.test(head);
}

/** Unfolds the text into logical lines, each with the number of its first physical line. */
export function unfold(text: string): LogicalLine[] {
  const physical = text.split(/\r\n|\n|\r/);
  const lines: LogicalLine[] = [];
  let i = 0;
  while (i < physical.length) {
    const start = i;
    const first = physical[i++]!;
    const qp = isQuotedPrintableLine(first);
    const pieces = [first];
    let length = first.length;
    let oversize = length > MAX_LINE;
    let last = first;
    while (i < physical.length) {
      const next = physical[i]!;
      let piece: string;
      if (qp && last.endsWith('=')) {
        // A soft line break: the "=" goes, the next line is appended whole.
        if (!oversize) pieces[pieces.length - 1] = pieces[pieces.length - 1]!.slice(0, -1);
        length -= 1;
        piece = next;
      } else if (next.startsWith(' ') || next.startsWith('\t')) {
        piece = next.slice(1);
      } else break;
      i++;
      last = piece;
      length += piece.length;
      if (oversize) continue;
      if (length > MAX_LINE) oversize = true;
      pieces.push(piece);
    }
    const joined = pieces.join('');
    lines.push({ line: start + 1, text: oversize ? joined.slice(0, OVERSIZE_HEAD) : joined, oversize });
  }
  return lines;
}

/** Splits at a separator outside double quotes. */
function splitOutsideQuotes(text: string, separator: string): string[] {
  const parts: string[] = [];
  let quoted = false;
  let from = 0;
  for (let i = 0; i < text.length; i++) {
    const ch = text[i];
    if (ch === '"') quoted = !quoted;
    else if (ch === separator && !quoted) {
      parts.push(text.slice(from, i));
      from = i + 1;
    }
  }
  parts.push(text.slice(from));
  return parts;
}

function firstColonOutsideQuotes(text: string): number {
  let quoted = false;
  for (let i = 0; i < text.length; i++) {
    const ch = text[i];
    if (ch === '"') quoted = !quoted;
    else if (ch === ':' && !quoted) return i;
  }
  return -1;
}

const BARE_ENCODINGS = new Set(['QUOTED-PRINTABLE', 'BASE64', 'B', '7BIT', '8BIT']);

function unquote(value: string): string {
  const trimmed = value.trim();
  return trimmed.length >= 2 && trimmed.startsWith('"') && trimmed.endsWith('"') ? trimmed.slice(1, -1) : trimmed;
}

function addParam(params: Map<string, string[]>, key: string, values: string[]): void {
  const list = params.get(key);
  if (list) list.push(...values);
  else params.set(key, values);
}

/** A logical line as a property, or null when it has no colon outside quotes. */
export function parseProperty(text: string): Property | null {
  const colon = firstColonOutsideQuotes(text);
  if (colon < 0) return null;
  const [head = '', ...rest] = splitOutsideQuotes(text.slice(0, colon), ';');
  const dot = head.indexOf('.');
  const group = dot < 0 ? '' : head.slice(0, dot).trim().toLowerCase();
  const name = (dot < 0 ? head : head.slice(dot + 1)).trim().toUpperCase();
  const params = new Map<string, string[]>();
  for (const param of rest) {
    const equals = param.indexOf('=');
    if (equals >= 0) {
      const key = param.slice(0, equals).trim().toUpperCase();
      addParam(params, key, splitOutsideQuotes(param.slice(equals + 1), ',').map(unquote));
    } else {
      const bare = param.trim().toUpperCase();
      addParam(params, BARE_ENCODINGS.has(bare) ? 'ENCODING' : 'TYPE', [bare]);
    }
  }
  return { group, name, params, raw: text.slice(colon + 1) };
}
