// The typed properties of a note, and the one operation that edits them.
//
// Two property ids are reserved for contacts (their details and each dated
// interaction). Their values are JSON that the contact operations validate,
// so the generic editor refuses them; the contact operations write them
// through `writeNoteProperty` below.

import { isObject } from '../objects';
import { checkNoteProperties, DETAILS_PROPERTY_ID, INTERACTION_PREFIX } from '../records/properties';
import type { BodyFacet, ItemRec, NoteProperty } from '../types';
import { defineOp, OpError, type OpContext, type ReadContext } from './types';

/** Whether only a contact operation may write this property id. */
export function isReservedProperty(key: string): boolean {
  return key === DETAILS_PROPERTY_ID || key.startsWith(INTERACTION_PREFIX);
}

export function noteProperties(note: ItemRec): NoteProperty[] {
  return note.body?.properties ?? [];
}

/** The stored property with that id, or null. */
export function findProperty(note: ItemRec, key: string): NoteProperty | null {
  return noteProperties(note).find((p) => p.id === key) ?? null;
}

/** The note with a body facet that `id` names, or not-found "Note not found". */
function mustNote(ctx: ReadContext, id: unknown): ItemRec {
  const rec = typeof id === 'string' ? ctx.get(id) : undefined;
  if (!rec || rec.type !== 'item' || !(rec as ItemRec).body) throw new OpError('not-found', 'Note not found');
  return rec as ItemRec;
}

// JSON text is the comparison the callers were promised: a property that
// merely reorders its keys counts as changed.
function sameJson(a: unknown, b: unknown): boolean {
  return JSON.stringify(a ?? null) === JSON.stringify(b ?? null);
}

interface PropertyWrite {
  /** The property id. */
  key: string;
  /** What the caller last read (null for a new property). */
  base: unknown;
  /** The new property, or null to remove it. */
  property: NoteProperty | null;
  /** Where a replacing property goes: in place of the old one, or last. */
  place?: 'in-place' | 'last';
  /** The conflict message when the stored property is not the base. */
  conflict?: string;
}

const PROPERTY_CONFLICT = 'This property changed in another window. Your draft is still here.';

/**
 * The note's property list after replacing, appending or removing one
 * property: checks the caller's base, then validates the whole list.
 */
export function nextProperties(note: ItemRec, write: PropertyWrite): NoteProperty[] {
  const current = findProperty(note, write.key);
  if (!sameJson(current, write.base)) throw new OpError('conflict', write.conflict ?? PROPERTY_CONFLICT);
  const old = noteProperties(note);
  const { property } = write;
  let next: NoteProperty[];
  if (property === null) next = old.filter((p) => p.id !== write.key);
  else if (current && write.place !== 'last') next = old.map((p) => (p.id === write.key ? property : p));
  else next = [...old.filter((p) => p.id !== write.key), property];
  const problem = checkNoteProperties(next);
  if (problem) throw new OpError('invalid', problem, 'property');
  return next;
}

/** Stores a property list on the note's body facet (an empty list removes the key). */
export function storeProperties(ctx: OpContext, noteId: string, properties: NoteProperty[]): void {
  const note = ctx.must(noteId, 'item');
  const body: BodyFacet = { ...note.body!, properties };
  if (properties.length === 0) delete body.properties;
  ctx.patch(noteId, { body });
}

/** The property as given, reduced to its four fields. */
function cleanProperty(value: unknown, key: string): NoteProperty {
  if (!isObject(value) || value.id !== key) throw new OpError('invalid', 'Invalid property', 'property');
  return { id: value.id, name: value.name, type: value.type, value: value.value } as NoteProperty;
}

interface PropertyPlan {
  note: ItemRec;
  properties: NoteProperty[];
  text: string;
}

export const notesPropertySet = defineOp<PropertyPlan>({
  name: 'notes.property.set',
  label: 'Edit note property',
  mode: 'offline',
  undoable: true,
  bulk: false,
  ids: [],
  check(ctx, args) {
    const note = mustNote(ctx, args.id);
    const key = args.key;
    if (typeof key !== 'string') throw new OpError('invalid', 'Invalid property', 'key');
    if (key === DETAILS_PROPERTY_ID) {
      throw new OpError('forbidden', "Contact details change only through the contact's fields.", 'key');
    }
    if (key.startsWith(INTERACTION_PREFIX)) {
      throw new OpError('forbidden', "Interactions change only through the contact's interaction history.", 'key');
    }
    if (!sameJson(findProperty(note, key), args.base)) throw new OpError('conflict', PROPERTY_CONFLICT);
    const property = args.property == null ? null : cleanProperty(args.property, key);
    const properties = nextProperties(note, { key, base: args.base, property });
    return { note, properties, text: property ? `Updated property ${property.name}` : 'Removed note property' };
  },
  exec(ctx, { note, properties, text }) {
    storeProperties(ctx, note.id, properties);
    ctx.log('updated', note.id, text);
  },
});
