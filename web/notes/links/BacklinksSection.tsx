/** The "Backlinks" section of record pages and the details sidebar: who mentions a record, with a snippet each. */
import { Fragment } from 'preact';
import { useState } from 'preact/hooks';
import { Icon } from '../../core/ui/Icon';
import { clock, shortDate } from '../../data/clock';
import { recordKind } from '../../data/model/kinds';
import { route, title as recordTitle } from '../../data/model/naming';
import { kindOfItem } from '../../data/records/item';
import { appState } from '../../data/state/app';
import type { Rec, WorkspaceState } from '../../data/types';
import { boundFolderOf } from '../tree/bound';
import { backlinks, GROUP_LABELS, type BacklinkGroup, type BacklinkItem, type Snippet } from './backlinks';
import { linkTitle } from './resolve';

const SHOWN = 5;

/** How to mention a record: "@handle", "#tag" or "[[title]]". */
export function mentionHint(rec: Rec): string {
  const handle = (rec as { handle?: unknown }).handle;
  const tag = (rec as { tag?: unknown }).tag;
  if ((rec.type === 'person' || rec.type === 'org') && typeof handle === 'string' && handle) return '@' + handle;
  if ((rec.type === 'place' || rec.type === 'project') && typeof tag === 'string' && tag) return '#' + tag;
  const title = linkTitle(rec);
  return title ? `[[${title}]]` : '';
}

/** A snippet as text around a strong element; its text never becomes markup. */
export function SnippetText({ snippet }: { snippet: Snippet }) {
  return (
    <span class="backlink-snippet">
      {snippet.before}
      {snippet.match && <strong>{snippet.match}</strong>}
      {snippet.after}
      {snippet.more > 0 && ` +${snippet.more} more`}
    </span>
  );
}

function kindLabel(rec: Rec): string {
  return recordKind(rec.type === 'item' ? kindOfItem(rec) : rec.type)?.label ?? rec.type;
}

function ItemRow({ state, item, today }: { state: WorkspaceState; item: BacklinkItem; today: string }) {
  const source = state.recs.get(item.from);
  if (!source) return null;
  const icon = recordKind(source.type === 'item' ? kindOfItem(source) : source.type)?.icon ?? 'note';
  return (
    <li class="backlink-item">
      <a href={route(source)} class="backlink-link">
        <Icon name={icon} size={14} />
        <span class="backlink-title">{linkTitle(source) || recordTitle(source) || 'Untitled'}</span>
      </a>
      {item.date && <span class="backlink-date">{shortDate(item.date, today)}</span>}
      <SnippetText snippet={item.snippet} />
    </li>
  );
}

export default function BacklinksSection({ record }: { record: string | Rec }) {
  const state = appState.state.value;
  const rec = typeof record === 'string' ? state.recs.get(record) : state.recs.get(record.id) ?? record;
  const [filter, setFilter] = useState<BacklinkGroup | 'all'>('all');
  const [all, setAll] = useState(false);
  if (!rec) return null;
  const result = backlinks(state, rec.id, boundFolderOf(state, rec.id)?.id);
  const today = clock.today();
  const groups = result.mentionedIn;
  const chosen = filter === 'all' || !groups.some((g) => g.type === filter) ? 'all' : filter;
  const listed = chosen === 'all' ? groups : groups.filter((g) => g.type === chosen);
  const items = listed.flatMap((g) => g.items.map((item) => ({ group: g.type, item })));
  const visible = all ? items : items.slice(0, SHOWN);
  const hint = mentionHint(rec);
  const mentions = groups.reduce((n, g) => n + g.items.length, 0);
  return (
    <section class="backlinks-section" aria-label="Backlinks">
      <h3 class="backlinks-heading">
        Backlinks <span class="backlinks-total">{result.total}</span>
      </h3>
      {groups.length > 1 && (
        <div class="backlinks-filter" role="radiogroup" aria-label="Filter backlinks">
          {[{ key: 'all' as const, label: 'All', n: mentions + result.linkedFrom.length }, ...groups.map((g) => ({ key: g.type, label: GROUP_LABELS[g.type], n: g.items.length }))].map(
            (option) => (
              <button
                key={option.key}
                type="button"
                role="radio"
                aria-checked={chosen === option.key}
                class="backlinks-filter-option"
                onClick={() => setFilter(option.key)}
              >
                {option.label} {option.n}
              </button>
            ),
          )}
        </div>
      )}
      {result.total === 0 ? (
        <p class="empty-note">
          No backlinks yet.{hint && ` Mention it with ${hint}.`}
        </p>
      ) : (
        <>
          <ul class="backlinks-list">
            {visible.map(({ group, item }, n) => (
              <Fragment key={item.from}>
                {listed.length > 1 && (n === 0 || visible[n - 1]!.group !== group) && (
                  <li key={`h-${group}`} class="backlinks-group" role="presentation">
                    {GROUP_LABELS[group]}
                  </li>
                )}
                <ItemRow state={state} item={item} today={today} />
              </Fragment>
            ))}
          </ul>
          {items.length > SHOWN && (
            <button type="button" class="link-button" onClick={() => setAll(!all)}>
              {all ? 'Show fewer' : `Show ${items.length - SHOWN} more`}
            </button>
          )}
          {chosen === 'all' && result.linkedFrom.length > 0 && (
            <>
              <h4 class="backlinks-group">Linked from</h4>
              <ul class="backlinks-list">
                {result.linkedFrom.map((entry) => {
                  const source = state.recs.get(entry.from);
                  if (!source) return null;
                  const field = entry.rel === 'shares.person' ? 'share' : entry.rel.slice(entry.rel.indexOf('.') + 1);
                  return (
                    <li key={`${entry.from}-${entry.rel}`} class="backlink-item">
                      <a href={route(source)} class="backlink-link">
                        {recordTitle(source)}
                      </a>
                      <span class="backlink-date">
                        {kindLabel(source)} · {field}
                      </span>
                    </li>
                  );
                })}
              </ul>
            </>
          )}
        </>
      )}
    </section>
  );
}
