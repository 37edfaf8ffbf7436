// Why a record cannot be deleted, if it cannot.

import type { Rec, WorkspaceState } from '../types';
import { roleMessage } from '../records/folder';
import { hasFacet, hasOutsideTime, kindOfItem } from '../records/item';
import { SETTINGS_ID } from '../records/settings';
import { recordKind } from './kinds';
import { title } from './naming';
import { get } from './workspace';

/** The reason a record cannot be deleted, or null when it can. */
export function deletability(rec: Rec, state: WorkspaceState): string | null {
  if (rec.type === 'person' && rec.isYou === true) return "This is you. It can't be deleted.";
  if (rec.type === 'settings' || rec.id === SETTINGS_ID) return "Settings can't be deleted.";
  if (rec.type === 'folder') {
    if (rec.locked === true) {
      const message = typeof rec.role === 'string' ? roleMessage(rec.role) : undefined;
      return message ?? 'This folder is locked.';
    }
    const owner = typeof rec.bind === 'string' ? get(state, rec.bind) : undefined;
    if (owner) {
      const label = recordKind(kindOfItem(owner))?.label ?? owner.type;
      return `Belongs to ${title(owner, state)}. Delete the ${label.toLowerCase()} instead.`;
    }
  }
  if (rec.type === 'item' && hasFacet(rec, 'time') && hasOutsideTime(rec)) {
    return hasFacet(rec, 'task') || hasFacet(rec, 'body')
      ? "Events from Google Calendar are changed there. Remove the todo or the note on its own."
      : 'Events from Google Calendar are changed there.';
  }
  return null;
}
