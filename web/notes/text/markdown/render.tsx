// Preact elements from note tokens. Text always goes in as text nodes, so raw
// HTML in a note shows as written; no markup string ever reaches the page.

import { Fragment, type ComponentChildren, type JSX } from 'preact';
import { LINK_SCHEMES, openExternal } from '../../../host/client';
import type { Block, Inline } from './types';

export interface RenderOptions {
  /** Toggles the task whose list item starts on that source line; without it boxes are disabled. */
  onToggleTask?: (line: number) => void;
  /** A level-1 heading that is the first block is left out. */
  hideLeadingHeading?: boolean;
  /** Opens an external address; the host's external-link path by default. */
  openExternal?: (href: string) => void;
  /** Not the live read view (a preview, a previous version): nothing in it offers to create a missing target. */
  readOnly?: boolean;
}

export type RefToken = Extract<Inline, { t: 'wiki' | 'mention' | 'tag' | 'invoice' }>;

/** Renders a wiki link, mention, tag or reference; the links feature installs one that resolves them. */
export const refRenderer: { current: ((token: RefToken, readOnly: boolean) => ComponentChildren) | null } = { current: null };

const CALLOUT_LABELS: Readonly<Record<string, string>> = {
  NOTE: 'Note',
  WARNING: 'Warning',
  TIP: 'Tip',
  IMPORTANT: 'Important',
  CAUTION: 'Caution',
  CONTRADICTION: 'Contradiction',
};
const WARNING_KINDS = new Set(['WARNING', 'CAUTION', 'CONTRADICTION']);

function renderInline(tokens: readonly Inline[], options: RenderOptions): ComponentChildren[] {
  return tokens.map((token, n) => {
    switch (token.t) {
      case 'text':
        return token.v;
      case 'code':
        return <code key={n}>{token.v}</code>;
      case 'br':
        return <br key={n} />;
      case 'strong':
        return <strong key={n}>{renderInline(token.c, options)}</strong>;
      case 'em':
        return <em key={n}>{renderInline(token.c, options)}</em>;
      case 'del':
        return <del key={n}>{renderInline(token.c, options)}</del>;
      case 'link':
        if (token.kind === 'internal') {
          return (
            <a key={n} href={token.href} title={token.title}>
              {renderInline(token.c, options)}
            </a>
          );
        }
        return (
          <a
            key={n}
            href={token.href}
            title={token.title}
            target="_blank"
            rel="noopener noreferrer"
            onClick={(event) => {
              event.preventDefault();
              (options.openExternal ?? ((href: string) => openExternal(href, LINK_SCHEMES)))(token.href);
            }}
          >
            {renderInline(token.c, options)}
          </a>
        );
      case 'wiki':
      case 'mention':
      case 'tag':
      case 'invoice':
        if (refRenderer.current) return <Fragment key={n}>{refRenderer.current(token, options.readOnly ?? false)}</Fragment>;
        return plainRef(token, n);
    }
  });
}

/** A reference as plain text, where nothing resolves it (read-only renderings). */
function plainRef(token: RefToken, n: number): ComponentChildren {
  const text = token.t === 'wiki' ? token.label : token.t === 'mention' ? '@' + token.handle : token.t === 'tag' ? '#' + token.tag : token.v;
  return (
    <span key={n} class="md-ref" data-key={token.key}>
      {text}
    </span>
  );
}

const inlinePlain = (tokens: readonly Inline[]) =>
  tokens.map((token) => (token.t === 'text' || token.t === 'code' ? token.v : '')).join('');

function renderBlock(block: Block, key: number, options: RenderOptions): JSX.Element {
  switch (block.t) {
    case 'code':
      return (
        <pre key={key} data-lang={block.lang || undefined}>
          <code>{block.text}</code>
        </pre>
      );
    case 'heading': {
      const level = Math.min(block.level, 4);
      const Tag = `h${level}` as 'h1' | 'h2' | 'h3' | 'h4';
      return (
        <Tag key={key} id={block.id}>
          {renderInline(block.c, options)}
        </Tag>
      );
    }
    case 'hr':
      return <hr key={key} />;
    case 'quote':
      return <blockquote key={key}>{renderBlocks(block.blocks, { ...options, hideLeadingHeading: false })}</blockquote>;
    case 'callout': {
      const label = CALLOUT_LABELS[block.kind] ?? block.kind;
      const warning = WARNING_KINDS.has(block.kind);
      return (
        <aside key={key} class={warning ? 'md-callout md-callout-warning' : 'md-callout'} aria-label={label} data-kind={block.kind}>
          <p class="md-callout-title">
            <strong>{label}</strong>
            {block.title.length > 0 && <> {renderInline(block.title, options)}</>}
          </p>
          {renderBlocks(block.blocks, { ...options, hideLeadingHeading: false })}
        </aside>
      );
    }
    case 'table':
      return (
        <div key={key} class="md-table-wrap">
          <table>
            <thead>
              <tr>
                {block.head.map((cell, n) => (
                  <th key={n} style={block.align[n] ? { textAlign: block.align[n]! } : undefined}>
                    {renderInline(cell, options)}
                  </th>
                ))}
              </tr>
            </thead>
            <tbody>
              {block.rows.map((row, r) => (
                <tr key={r}>
                  {row.map((cell, n) => {
                    const plain = inlinePlain(cell);
                    const numeric = plain.length <= 32 && /\d/.test(plain);
                    return (
                      <td key={n} class={numeric ? 'md-numeric' : undefined} style={block.align[n] ? { textAlign: block.align[n]! } : undefined}>
                        {renderInline(cell, options)}
                      </td>
                    );
                  })}
                </tr>
              ))}
            </tbody>
          </table>
        </div>
      );
    case 'list': {
      const items = block.items.map((item, n) => (
        <li key={n} class={item.task === null ? undefined : 'md-task'} data-line={item.task === null ? undefined : item.line}>
          {item.task !== null && (
            <input
              type="checkbox"
              aria-label="Toggle"
              checked={item.task}
              disabled={!options.onToggleTask}
              onClick={(event) => {
                // The stored text decides; the box follows it when the change arrives.
                event.preventDefault();
                event.stopPropagation();
                options.onToggleTask?.(item.line);
              }}
            />
          )}
          {renderInline(item.c, options)}
          {item.children.length > 0 && renderBlocks(item.children, { ...options, hideLeadingHeading: false })}
        </li>
      ));
      return block.ordered ? (
        <ol key={key} start={block.start === 1 ? undefined : block.start}>
          {items}
        </ol>
      ) : (
        <ul key={key}>{items}</ul>
      );
    }
    case 'paragraph':
      return <p key={key}>{renderInline(block.c, options)}</p>;
  }
}

/** Elements of parsed blocks. */
export function renderBlocks(blocks: readonly Block[], options: RenderOptions = {}): JSX.Element[] {
  const shown = options.hideLeadingHeading && blocks[0]?.t === 'heading' && blocks[0].level === 1 ? blocks.slice(1) : blocks;
  return shown.map((block, n) => renderBlock(block, n, options));
}
