// What a reference reads as in the read view, and what creating its missing
// target means.

import { shortName } from '../../data/model/naming';
import type { Rec } from '../../data/types';
import type { RefToken } from '../text/markdown/render';
import { linkTitle } from './resolve';

export interface CreateEntry {
  label: string;
  type: 'note' | 'person' | 'project' | 'place';
  title: string;
}

/** The first letter in upper case. */
export const capitalised = (text: string) => text.charAt(0).toUpperCase() + text.slice(1);

const labelled = (token: Extract<RefToken, { t: 'wiki' }>) => token.raw.includes('|');

/** The text of a resolved reference: a wiki link's label or the record's title, "@" and a short name, a tag's title. */
export function resolvedText(token: RefToken, rec: Rec): string {
  switch (token.t) {
    case 'wiki':
      return labelled(token) ? token.label : linkTitle(rec) || token.label;
    case 'mention':
      return '@' + (shortName(rec) || token.handle);
    case 'tag':
      return linkTitle(rec) || '#' + token.tag;
    case 'invoice':
      return token.v;
  }
}

/** The text of a reference that names nothing. */
export function brokenText(token: RefToken): string {
  switch (token.t) {
    case 'wiki':
      return token.label;
    case 'mention':
      return '@' + token.handle;
    case 'tag':
      return '#' + token.tag;
    case 'invoice':
      return token.v;
  }
}

/** What the menu of a broken reference offers to create; nothing for invoice references. */
export function createEntries(token: RefToken): CreateEntry[] {
  switch (token.t) {
    case 'wiki':
      return [{ label: `Create note '${token.target}'`, type: 'note', title: token.target }];
    case 'mention': {
      const name = capitalised(token.handle);
      return [{ label: `Create person '${name}'`, type: 'person', title: name }];
    }
    case 'tag': {
      const name = capitalised(token.tag);
      return [
        { label: `Create project '${name}'`, type: 'project', title: name },
        { label: `Create place '${name}'`, type: 'place', title: name },
      ];
    }
    case 'invoice':
      return [];
  }
}
