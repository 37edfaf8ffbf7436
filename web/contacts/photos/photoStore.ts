// Where a contact's photo is stored: the notebook attachment "photo:<id>",
// written and removed by the asset ops with the shown photo as their base.

import { PHOTO_DATA_URL_PREFIX, PHOTO_NAME, base64Size, photoId, type Attachment } from '../../data/notebook/attachments';
import { readNotebook } from '../../data/notebook/check';
import { signal } from '@preact/signals';
import { workspace } from '../../data';
import type { EditorPorts } from '../ports';

/**
 * Bumped after each attachment change this window makes: a change within the
 * same second as the last stamp of its contact may leave the records as they were.
 */
export const attachmentChanges = signal(0);

export interface NotebookPort {
  notebook(): Record<string, unknown> | undefined;
}

export const windowNotebook: NotebookPort = { notebook: () => workspace.notebook() };

export function attachmentsOf(port: NotebookPort): readonly Attachment[] {
  return readNotebook(port.notebook()).attachments as Attachment[];
}

/** The files attached to a note, photo left out, in stored order. */
export function filesOf(port: NotebookPort, noteId: string): Attachment[] {
  return attachmentsOf(port).filter((a) => a.note === noteId && !a.id.startsWith('photo:'));
}

/** Every contact photo as a data URL, by contact id. */
export function photosByContact(port: NotebookPort): ReadonlyMap<string, string> {
  const photos = new Map<string, string>();
  for (const a of attachmentsOf(port)) {
    if (a.id === photoId(a.note)) photos.set(a.note, PHOTO_DATA_URL_PREFIX + a.data);
  }
  return photos;
}

/** The contact's photo as a data URL, or null. */
export function photoOf(port: NotebookPort, contactId: string): string | null {
  const id = photoId(contactId);
  const found = attachmentsOf(port).find((a) => a.id === id && a.note === contactId);
  return found ? PHOTO_DATA_URL_PREFIX + found.data : null;
}

/** Stores (or with null removes) the contact's photo; rejects with the refusal. */
export async function savePhoto(
  ports: EditorPorts, contactId: string, value: string | null, shown: string | null, now: () => string,
): Promise<void> {
  const base = shown ? shown.slice(PHOTO_DATA_URL_PREFIX.length) : null;
  let outcome;
  if (value === null) {
    outcome = await ports.dispatch('kesto.asset.remove', { id: contactId, assetId: photoId(contactId), base });
  } else {
    const data = value.slice(PHOTO_DATA_URL_PREFIX.length);
    const asset: Attachment = {
      id: photoId(contactId), note: contactId, name: PHOTO_NAME, mime: 'image/jpeg', data, size: base64Size(data), added: now(),
    };
    outcome = await ports.dispatch('kesto.asset.put', { id: contactId, asset, base });
  }
  if (!outcome.ok) throw new Error(outcome.message || 'Could not save the photo');
  attachmentChanges.value++;
}
