// Which folder rows are expanded: the `trees` preference, per tree and folder,
// else open along the path to the current page and at the vault root.

import { pref, prefs } from '../../core/workspace/data';
import { workspace } from '../../data/pipeline';
import { NOTES_ROOT } from './rows';

const key = (folderId: string) => `notes.${folderId}`;

// One empty value, so that a tree without stored state does not look changed on every read.
const NOTHING_STORED: Readonly<Record<string, unknown>> = Object.freeze({});

function stored(): Readonly<Record<string, unknown>> {
  const trees = pref('trees');
  return trees && typeof trees === 'object' && !Array.isArray(trees) ? (trees as Record<string, unknown>) : NOTHING_STORED;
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

let writeQueued = false;

/**
 * Records the state of some folder rows. The tree redraws at once; storing the
 * preference seals the whole vault, so it waits until the frame is painted and
 * several quick toggles share one write.
 */
export function setExpanded(entries: Iterable<[string, boolean]>): void {
  const next: Record<string, unknown> = { ...stored() };
  for (const [folderId, open] of entries) next[key(folderId)] = open;
  prefs.value = { ...prefs.peek(), trees: next };
  if (writeQueued) return;
  writeQueued = true;
  const write = () => {
    writeQueued = false;
    workspace.setPref('trees', stored());
  };
  if (typeof requestAnimationFrame === 'function') requestAnimationFrame(() => setTimeout(write, 0));
  else setTimeout(write, 0);
}
