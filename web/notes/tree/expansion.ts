// Which folder rows are expanded: the `trees` preference, per tree and folder,
// else open along the path to the current page and at the vault root.

import { pref, setPref } from '../../core/workspace/data';
import { NOTES_ROOT } from './rows';

const key = (folderId: string) => `notes.${folderId}`;

function stored(): Readonly<Record<string, unknown>> {
  const trees = pref('trees');
  return trees && typeof trees === 'object' && !Array.isArray(trees) ? (trees as Record<string, unknown>) : {};
}

/** Whether a folder row is expanded, given the folders on the way to the current page. */
export function expandedBy(trees: Readonly<Record<string, unknown>>, currentPath: ReadonlySet<string>) {
  return (folderId: string): boolean => {
    const value = trees[key(folderId)];
    if (typeof value === 'boolean') return value;
    return folderId === NOTES_ROOT || currentPath.has(folderId);
  };
}

export function storedTrees(): Readonly<Record<string, unknown>> {
  return stored();
}

/** Records the state of some folder rows in one preference write. */
export function setExpanded(entries: Iterable<[string, boolean]>): void {
  const next: Record<string, unknown> = { ...stored() };
  for (const [folderId, open] of entries) next[key(folderId)] = open;
  setPref('trees', next);
}
