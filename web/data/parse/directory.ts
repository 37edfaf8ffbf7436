// What the sentence parser needs to know about a workspace: tags of projects and
// places, handles of people, and people by short name for the link suggestion.
// Built once per state, so parsing a line costs nothing in the size of the workspace.

import { memo } from '../memo';
import { normalise } from '../model/text';
import { recordsOfType } from '../model/workspace';
import type { Rec, WorkspaceState } from '../types';

export interface PersonName {
  id: string;
  short: string;
  handle: string;
}

/** The workspace as the sentence parser sees it. */
export interface QuickDirectory {
  /** The project or place with this lower-cased tag. */
  tag(tag: string): string | undefined;
  /** The person with this lower-cased handle (an organization's handle names nobody). */
  person(handle: string): string | undefined;
  /** Active people other than the user whose short name or handle normalises to `word`. */
  named(word: string): readonly PersonName[];
}

function earlier(a: Rec, b: Rec): boolean {
  return a.created < b.created || (a.created === b.created && a.id < b.id);
}

function personShortName(title: string): string {
  const words = title.trim().split(/\s+/);
  if (words.length < 2 || title.includes('&') || /family/i.test(title)) return title;
  return words[0] ?? title;
}

function build(state: WorkspaceState): QuickDirectory {
  const tags = new Map<string, Rec>();
  const handles = new Map<string, Rec>();
  const names = new Map<string, PersonName[]>();
  const keep = (index: Map<string, Rec>, key: string, rec: Rec): void => {
    const held = index.get(key);
    if (!held || earlier(rec, held)) index.set(key, rec);
  };
  // Only pages are read, through the per-state lists of each type.
  const pages = ['place', 'project', 'person', 'org'].flatMap((type) => recordsOfType(state, type));
  for (const rec of pages) {
    if ((rec.type === 'place' || rec.type === 'project') && typeof rec.tag === 'string') {
      keep(tags, rec.tag.toLowerCase(), rec);
    }
    if ((rec.type === 'person' || rec.type === 'org') && typeof rec.handle === 'string') {
      keep(handles, rec.handle.toLowerCase(), rec);
    }
    if (rec.type === 'person' && !rec.archived && !rec.isYou && typeof rec.handle === 'string') {
      const short = personShortName(rec.title ?? '');
      const entry = { id: rec.id, short, handle: rec.handle };
      for (const key of new Set([normalise(short), normalise(rec.handle)])) {
        if (key === '') continue;
        const list = names.get(key);
        if (list) list.push(entry);
        else names.set(key, [entry]);
      }
    }
  }
  return {
    tag: (tag) => tags.get(tag)?.id,
    person: (handle) => {
      const rec = handles.get(handle);
      return rec?.type === 'person' ? rec.id : undefined;
    },
    named: (word) => names.get(word) ?? [],
  };
}

/** The parser's view of a workspace state, cached with the state. */
export function quickDirectory(state: WorkspaceState): QuickDirectory {
  return memo(state, 'parse.directory', build);
}
