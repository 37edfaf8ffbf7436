// The tokens of a note text: blocks made of inline runs. The read view, the
// outline, the chapter list, task toggling and link extraction all read them.

export type LinkKind = 'internal' | 'external';

export type Inline =
  | { t: 'text'; v: string }
  | { t: 'code'; v: string }
  | { t: 'br' }
  | { t: 'strong' | 'em' | 'del'; c: Inline[] }
  | { t: 'link'; href: string; kind: LinkKind; title?: string; c: Inline[] }
  | { t: 'wiki'; target: string; label: string; key: string; raw: string }
  | { t: 'mention'; handle: string; key: string; raw: string }
  | { t: 'tag'; tag: string; key: string; raw: string }
  | { t: 'invoice'; v: string; key: string };

export type Align = 'left' | 'right' | 'center' | null;

export interface ListItem {
  /** Null for a plain item; otherwise whether the task is checked. */
  task: boolean | null;
  c: Inline[];
  children: Block[];
  /** The source line (0-based) the item starts on, or -1 inside a quote. */
  line: number;
}

export type Block =
  | { t: 'code'; lang: string; text: string }
  | { t: 'heading'; level: number; id: string; c: Inline[]; plain: string; line: number }
  | { t: 'hr' }
  | { t: 'quote'; blocks: Block[] }
  | { t: 'callout'; kind: string; title: Inline[]; blocks: Block[] }
  | { t: 'table'; align: Align[]; head: Inline[][]; rows: Inline[][][] }
  | { t: 'list'; ordered: boolean; start: number; items: ListItem[] }
  | { t: 'paragraph'; c: Inline[] };

export interface ParseOptions {
  /** Text that is not the user's own: no wiki links, mentions, tags, invoices or internal links. */
  foreign?: boolean;
}
