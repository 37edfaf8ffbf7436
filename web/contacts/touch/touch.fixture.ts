// Contacts for the keep-in-touch tests: a details property and, when given, a rhythm.

import { detailsProperty, emptyDetails } from '../../data/contact/details';
import { buildState } from '../../data/state/workspace';
import type { ContactDetails, ItemRec, NoteProperty, Rec, WorkspaceState } from '../../data/types';
import { RHYTHM_PROPERTY_ID, RHYTHM_PROPERTY_NAME, type Rhythm } from './rhythm';

export const INBOX = 'folder:notes-inbox';

export function rhythmProp(value: string): NoteProperty {
  return { id: RHYTHM_PROPERTY_ID, name: RHYTHM_PROPERTY_NAME, type: 'text', value };
}

export function contact(slug: string, fields: Partial<ContactDetails> = {}, rhythm?: Rhythm | string, extra: Partial<ItemRec> = {}): ItemRec {
  const properties: NoteProperty[] = [detailsProperty({ ...emptyDetails(), ...fields })];
  if (rhythm !== undefined) properties.unshift(rhythmProp(rhythm));
  const title = slug[0]!.toUpperCase() + slug.slice(1);
  return {
    id: `note:${slug}`, type: 'item', slug, title, aliases: [], archived: null,
    created: '2026-01-01T00:00:00', createdBy: 'manual', updated: '2026-01-01T00:00:00', updatedBy: 'manual',
    body: { folder: INBOX, properties },
    ...extra,
  };
}

export function person(slug: string, birthday: string): Rec {
  return {
    id: `person:${slug}`, type: 'person', slug, title: slug[0]!.toUpperCase() + slug.slice(1), aliases: [], archived: null,
    created: '2026-01-01T00:00:00', createdBy: 'manual', updated: '2026-01-01T00:00:00', updatedBy: 'manual',
    folder: 'folder:wiki-rovivi', handle: slug, tags: [], birthday,
  } as unknown as Rec;
}

export function stateOf(recs: readonly Rec[]): WorkspaceState {
  return buildState([...recs], [], 1);
}
