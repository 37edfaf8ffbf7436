// Inline runs of a heading, paragraph, list item, table cell or callout title.
// Every scan is bounded by the next marker or a length limit, so a long line
// full of unmatched markers stays linear.

import { foldLetters } from '../../../data/model/text';
import type { Inline, ParseOptions } from './types';

const ESCAPABLE = new Set('\\`*_[]#@!~|>-');
const MAX_DEPTH = 4;
const WORD = /[\p{L}\p{N}]/u;
// Characters where a construct may begin.
const CANDIDATE = /[\\\n`![@#*_~0-9]|h(?=ttps?:)/;
const CANDIDATE_TEST = new RegExp(CANDIDATE.source, 'i');
// Shared by nested scanners: each sets lastIndex right before it searches.
const CANDIDATE_SCAN = new RegExp(CANDIDATE.source, 'gi');
const TRAILING_PUNCTUATION = /[.,;:!?'"]+$/;
// Sticky patterns read in place (lastIndex set right before), so no slice is cut per candidate.
const HANDLE_AT = /[\p{L}\p{N}][\p{L}\p{N}-]{0,63}/uy;
const TAG_AT = /\p{L}[\p{L}\p{N}-]{0,63}/uy;
const INVOICE_AT = /(\d{1,3})\/(20\d\d|\d\d)(?![\p{L}\p{N}_/])/uy;

function matchAt(pattern: RegExp, s: string, at: number): RegExpExecArray | null {
  pattern.lastIndex = at;
  return pattern.exec(s);
}

const isWord = (c: string | undefined) => c !== undefined && WORD.test(c);
// What may not stand right before a mention, tag or invoice reference (besides letters and digits).
const NOT_BEFORE_MENTION = new Set('_@.&/-');
const NOT_BEFORE_TAG = new Set('_#&/-');
const NOT_BEFORE_INVOICE = new Set('_/.');
const blocks = (c: string | undefined, others: ReadonlySet<string>) => c !== undefined && (WORD.test(c) || others.has(c));
const isSpace = (c: string | undefined) => c === undefined || /\s/.test(c);

/** Where an address may lead: internal "#/…", http(s) or mailto; null for anything else. */
export function linkKind(address: string, options: ParseOptions = {}): 'internal' | 'external' | null {
  if (address.startsWith('#/')) return options.foreign ? null : 'internal';
  if (/^https?:\/\/[^\s]/i.test(address) || /^mailto:[^\s]/i.test(address)) return 'external';
  return null;
}

const handleKey = (raw: string) => foldLetters(raw).replace(/-+$/, '');

class InlineScanner {
  private readonly out: Inline[] = [];
  private plain = '';
  private i = 0;

  constructor(
    private readonly s: string,
    private readonly depth: number,
    private readonly options: ParseOptions,
  ) {}

  run(): Inline[] {
    const { s } = this;
    const candidate = CANDIDATE_SCAN;
    while (this.i < s.length) {
      // Plain stretches go over in one piece.
      candidate.lastIndex = this.i;
      const next = candidate.exec(s)?.index ?? s.length;
      if (next > this.i) {
        this.plain += s.slice(this.i, next);
        this.i = next;
        continue;
      }
      if (!this.step()) this.plain += s[this.i++];
    }
    this.flush();
    return this.out;
  }

  private flush(): void {
    if (this.plain) this.out.push({ t: 'text', v: this.plain });
    this.plain = '';
  }

  private emit(token: Inline, end: number): true {
    this.flush();
    this.out.push(token);
    this.i = end;
    return true;
  }

  private inner(text: string): Inline[] {
    return parseInline(text, this.options, this.depth + 1);
  }

  /** Tries a construct at the current position; false leaves the character as text. */
  private step(): boolean {
    const { s, i } = this;
    const c = s[i]!;
    switch (c) {
      case '\\':
        if (ESCAPABLE.has(s[i + 1] ?? '')) {
          this.plain += s[i + 1];
          this.i += 2;
          return true;
        }
        return false;
      case '\n':
        return this.emit({ t: 'br' }, i + 1);
      case '`':
        return this.codeSpan();
      case '!':
        return s[i + 1] === '[' && this.link(i + 1, true);
      case '[':
        return (s[i + 1] === '[' && this.wiki()) || this.link(i, false);
      case 'h':
      case 'H':
        return this.bareAddress();
      case '@':
        return this.mention();
      case '#':
        return this.tag();
      case '*':
      case '_':
      case '~':
        return this.emphasis(c);
      default:
        return c >= '0' && c <= '9' && this.invoice();
    }
  }

  private codeSpan(): boolean {
    const { s, i } = this;
    let n = 0;
    while (s[i + n] === '`') n++;
    let from = i + n;
    for (;;) {
      const j = s.indexOf('`', from);
      if (j < 0) {
        // No closing run: the whole opening run is literal.
        this.plain += s.slice(i, i + n);
        this.i = i + n;
        return true;
      }
      let m = 0;
      while (s[j + m] === '`') m++;
      if (m === n) {
        let v = s.slice(i + n, j);
        if (v.length >= 2 && v.startsWith(' ') && v.endsWith(' ')) v = v.slice(1, -1);
        return this.emit({ t: 'code', v }, j + m);
      }
      from = j + m;
    }
  }

  private wiki(): boolean {
    if (this.options.foreign) return false;
    const { s, i } = this;
    // Bounded, so a line of unclosed "[[" stays linear.
    const near = s.slice(i + 2, i + 404).indexOf(']]');
    if (near < 0) return false;
    const end = i + 2 + near;
    const inside = s.slice(i + 2, end);
    if (/[[\]\n]/.test(inside)) return false;
    const bar = inside.indexOf('|');
    const rawTarget = bar < 0 ? inside : inside.slice(0, bar);
    const rawLabel = bar < 0 ? inside : inside.slice(bar + 1);
    if (rawTarget.length < 1 || rawTarget.length > 200 || rawLabel.length < 1 || rawLabel.length > 200) return false;
    // A target that is blank once trimmed is no link.
    const target = rawTarget.trim();
    const label = rawLabel.trim() || target;
    if (!target) return false;
    const raw = s.slice(i, end + 2);
    return this.emit({ t: 'wiki', target, label, key: 'page:' + foldLetters(target).replace(/\s+/g, ' ').trim(), raw }, end + 2);
  }

  /** "[text](address)" or, with `image`, "![alt](address)" starting at `open` (the "["). */
  private link(open: number, image: boolean): boolean {
    const { s } = this;
    if (this.depth >= MAX_DEPTH && !image) return false;
    const near = s.slice(open + 1, open + 503).indexOf('](');
    if (near < 0 || near > 500) return false;
    const close = open + 1 + near;
    const text = s.slice(open + 1, close);
    if (text.includes('\n') || (!image && text.length < 1)) return false;
    const rest = /^\(([^\s()]{1,2000})(?:\s+"([^"\n]{0,200})")?\)/.exec(s.slice(close + 1, close + 2300));
    if (!rest) return false;
    const address = rest[1]!;
    const end = close + 1 + rest[0].length;
    const kind = linkKind(address, this.options);
    const label: Inline[] = image ? [{ t: 'text', v: text || 'image' }] : this.inner(text);
    if (!kind) {
      // A disallowed address leaves only the text.
      this.flush();
      this.out.push(...(image ? [{ t: 'text' as const, v: text }] : label));
      this.i = end;
      return true;
    }
    const token: Inline = { t: 'link', href: address, kind, c: label };
    if (rest[2]) token.title = rest[2];
    return this.emit(token, end);
  }

  private bareAddress(): boolean {
    const { s, i } = this;
    if (isWord(s[i - 1])) return false;
    const match = /^https?:\/\/[^\s<>()[\]]+/i.exec(s.slice(i, i + 2100));
    if (!match) return false;
    const href = match[0].replace(TRAILING_PUNCTUATION, '');
    if (!/^https?:\/\/./i.test(href)) return false;
    return this.emit({ t: 'link', href, kind: 'external', c: [{ t: 'text', v: href }] }, i + href.length);
  }

  private mention(): boolean {
    if (this.options.foreign) return false;
    const { s, i } = this;
    if (blocks(s[i - 1], NOT_BEFORE_MENTION)) return false;
    const match = matchAt(HANDLE_AT, s, i + 1);
    if (!match) return false;
    const handle = handleKey(match[0]);
    if (!handle) return false;
    return this.emit({ t: 'mention', handle, key: 'person:' + handle, raw: '@' + match[0] }, i + 1 + match[0].length);
  }

  private tag(): boolean {
    if (this.options.foreign) return false;
    const { s, i } = this;
    if (blocks(s[i - 1], NOT_BEFORE_TAG)) return false;
    const match = matchAt(TAG_AT, s, i + 1);
    if (!match) return false;
    const tag = handleKey(match[0]);
    return this.emit({ t: 'tag', tag, key: 'tag:' + tag, raw: '#' + match[0] }, i + 1 + match[0].length);
  }

  private invoice(): boolean {
    if (this.options.foreign) return false;
    const { s, i } = this;
    if (blocks(s[i - 1], NOT_BEFORE_INVOICE)) return false;
    const match = matchAt(INVOICE_AT, s, i);
    if (!match) return false;
    const year = match[2]!.length === 2 ? `20${match[2]}` : match[2]!;
    return this.emit({ t: 'invoice', v: match[0], key: `invoice:${Number(match[1])}/${year}` }, i + match[0].length);
  }

  private emphasis(c: string): boolean {
    const { s, i } = this;
    const double = s[i + 1] === c;
    if (c === '~' && !double) return false;
    const marker = double ? c + c : c;
    const open = i + marker.length;
    // An underscore run inside a word is literal.
    if (c === '_' && isWord(s[i - 1])) return this.literal(marker);
    if (this.depth >= MAX_DEPTH || isSpace(s[open])) return this.literal(marker);
    const close = s.indexOf(marker, open);
    if (close <= open || isSpace(s[close - 1])) return this.literal(marker);
    if (c === '_' && isWord(s[close + marker.length])) return this.literal(marker);
    const t = c === '~' ? 'del' : double ? 'strong' : 'em';
    return this.emit({ t, c: this.inner(s.slice(open, close)) }, close + marker.length);
  }

  private literal(marker: string): true {
    this.plain += marker;
    this.i += marker.length;
    return true;
  }
}

/** Inline tokens of one run of text; markers nest at most four deep. */
export function parseInline(text: string, options: ParseOptions = {}, depth = 0): Inline[] {
  if (depth > MAX_DEPTH || !CANDIDATE_TEST.test(text)) return text ? [{ t: 'text', v: text }] : [];
  return new InlineScanner(text, depth, options).run();
}

/** The plain text of inline tokens: links as their label, mentions as "@handle", tags as "#tag". */
export function inlineText(tokens: readonly Inline[]): string {
  let out = '';
  for (const token of tokens) {
    switch (token.t) {
      case 'text':
      case 'code':
      case 'invoice':
        out += token.v;
        break;
      case 'br':
        out += ' ';
        break;
      case 'wiki':
        out += token.label;
        break;
      case 'mention':
        out += '@' + token.handle;
        break;
      case 'tag':
        out += '#' + token.tag;
        break;
      default:
        out += inlineText(token.c);
    }
  }
  return out;
}

