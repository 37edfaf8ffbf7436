/** The line under a record's title: its kind and what sets it apart. */
import { recordKind } from '../../data/model/kinds';
import { shortName, title as recordTitle } from '../../data/model/naming';
import type { Rec, WorkspaceState } from '../../data/types';

/** A piece of the meta line: text, or a link to a record. */
export interface MetaPart {
  prefix?: string;
  text: string;
  /** The id of the linked record. */
  link?: string;
}

export function metaParts(record: Rec, state: WorkspaceState): MetaPart[] {
  const parts: MetaPart[] = [{ text: recordKind(record.type)?.label ?? record.type }];
  const link = (id: unknown, text?: string): MetaPart | undefined => {
    const target = typeof id === 'string' ? state.recs.get(id) : undefined;
    return target ? { text: text ?? recordTitle(target, state), link: id as string } : undefined;
  };
  if (record.type === 'person') {
    const org = link(record.org);
    if (record.role && org) parts.push({ ...org, prefix: `${record.role} at ` });
    else if (record.role) parts.push({ text: record.role });
    else if (org) parts.push(org);
    if (record.tags.length) parts.push({ text: record.tags.join(', ') });
    if (record.isYou) parts.push({ text: 'You' });
  } else if (record.type === 'org') {
    if (record.kind) parts.push({ text: record.kind });
    const related = link(record.related);
    if (related) parts.push({ ...related, prefix: 'related to ' });
  } else if (record.type === 'place') {
    if (record.kind) parts.push({ text: record.kind });
    const listing = (record as { listingName?: unknown }).listingName;
    if (typeof listing === 'string' && listing) parts.push({ text: listing });
  } else if (record.type === 'project') {
    parts.push({ text: record.status });
    const client = typeof record.client === 'string' ? state.recs.get(record.client) : undefined;
    if (client) parts.push({ text: shortName(client) || recordTitle(client, state), link: client.id });
    if (typeof record.rate === 'number') parts.push({ text: 'client work' });
  }
  return parts;
}
