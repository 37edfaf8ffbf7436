// Dated interactions of a contact: saving one, and removing one.

import { INTERACTION_PREFIX } from '../records/properties';
import {
  InteractionError, interactionProperty, MAX_INTERACTIONS, parseInteraction,
} from '../records/interactions';
import type { ItemRec, NoteProperty } from '../types';
import { isNote } from './contacts';
import { findProperty, nextProperties, noteProperties, storeProperties } from './noteProperties';
import { argId, defineOp, OpError, type ReadContext } from './types';

const MAX_PROPERTY_TEXT = 4000;

function mustActiveContact(ctx: ReadContext, id: string): ItemRec {
  const rec = ctx.get(id);
  if (!isNote(rec) || rec.archived) throw new OpError('invalid', 'Choose an active contact', 'id');
  return rec;
}

function interactionCount(note: ItemRec): number {
  return noteProperties(note).filter((p) => p.id.startsWith(INTERACTION_PREFIX)).length;
}

interface InteractionPlan {
  note: ItemRec;
  properties: NoteProperty[];
  text: string;
  toast: string;
}

/**
 * Saves an interaction: `entry` is the interaction, `expected` the stored
 * property the editor started from (none for a new one). With `entry` null,
 * removes the interaction stored as `expected`.
 */
export const roviviInteractionPut = defineOp<InteractionPlan>({
  name: 'rovivi.interaction.put',
  label: 'Save contact interaction',
  mode: 'offline',
  undoable: true,
  bulk: false,
  ids: [],
  check(ctx, args) {
    const note = mustActiveContact(ctx, argId(args));
    const expected = args.expected ?? null;
    if (args.entry === null) {
      const key = (expected as { id?: unknown } | null)?.id;
      if (typeof key !== 'string' || !key.startsWith(INTERACTION_PREFIX)) {
        throw new OpError('invalid', 'Choose an interaction to remove', 'expected');
      }
      const properties = nextProperties(note, { key, base: expected, property: null });
      return { note, properties, text: 'Removed note property', toast: 'Interaction removed' };
    }
    let property: NoteProperty;
    try {
      property = interactionProperty(parseInteraction(args.entry));
    } catch (error) {
      if (error instanceof InteractionError) throw new OpError('invalid', error.message, 'entry');
      throw error;
    }
    if (!findProperty(note, property.id) && interactionCount(note) >= MAX_INTERACTIONS) {
      throw new OpError('invalid', 'Keep up to 60 interactions per contact. Export or remove an older entry first.');
    }
    // A note of 2,000 quotes or line breaks doubles in JSON.
    if ((property.value as string).length > MAX_PROPERTY_TEXT) {
      throw new OpError('invalid', 'This interaction is too long to store. Shorten its note.', 'entry');
    }
    const properties = nextProperties(note, { key: property.id, base: expected, property });
    return { note, properties, text: `Updated property ${property.name}`, toast: 'Interaction saved' };
  },
  exec(ctx, { note, properties, text, toast }) {
    storeProperties(ctx, note.id, properties);
    ctx.log('updated', note.id, text);
    return { toast: { text: toast, undo: true } };
  },
});
