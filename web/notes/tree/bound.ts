// The notes folder a place or project owns.

import { recordsOfType } from '../../data/model/workspace';
import type { FolderRec, WorkspaceState } from '../../data/types';
import { isNotesFolder } from './rows';

/** The live notes folder bound to a record, if any. */
export function boundFolderOf(s: WorkspaceState, recordId: string): FolderRec | undefined {
  return recordsOfType(s, 'folder').find((f) => f.bind === recordId && isNotesFolder(f));
}
