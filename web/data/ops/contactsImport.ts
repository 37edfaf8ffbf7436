// Contacts that arrive from a reviewed vCard import, and the merge of a
// reviewed pair of contacts. Both refuse to run when the contacts changed
// after the review began: the review's fingerprint must still hold.

import { DETAIL_FIELDS, readDetails } from '../contact/details';
import { memo } from '../memo';
import { isObject } from '../objects';
import { checkNoteProperties, DETAILS_PROPERTY_ID, INTERACTION_PREFIX, MAX_PROPERTIES } from '../records/properties';
import { MAX_INTERACTIONS } from '../records/interactions';
import type { ContactDetails, ItemRec, NoteProperty, Rec, WorkspaceState } from '../types';
import {
  createContact, isNote, mustDetails, NOTES_INBOX, noteTitle, planContact, slugAllocator, withDetails,
  type ContactPlan,
} from './contacts';
import { noteProperties, storeProperties } from './noteProperties';
import { defineOp, OpError } from './types';

/**
 * The contacts fingerprint: the JSON text of the (id, JSON text of the
 * record) pairs of every record with a body facet, sorted by id.
 */
export function contactsFingerprint(state: WorkspaceState): string {
  return memo(state, 'ops.contactsFingerprint', (s) => {
    const notes: ItemRec[] = [];
    for (const rec of s.recs.values()) if (isNote(rec)) notes.push(rec);
    notes.sort((a, b) => (a.id < b.id ? -1 : a.id > b.id ? 1 : 0));
    // Exactly JSON.stringify of the pair list, built from cached pairs.
    return `[${notes.map(pairText).join(',')}]`;
  });
}

// Records are immutable and shared between states, so a record's pair text
// is computed once, not once per state of a large workspace.
const pairTexts = new WeakMap<Rec, string>();

function pairText(rec: Rec): string {
  let text = pairTexts.get(rec);
  if (text === undefined) {
    text = JSON.stringify([rec.id, JSON.stringify(rec)]);
    pairTexts.set(rec, text);
  }
  return text;
}

/** The fingerprint of a merge pair: the records and note texts of keep and source. */
export function mergeFingerprint(state: WorkspaceState, keep: string, source: string): string {
  const pair = (id: string): [Rec | null, string | null] => [state.recs.get(id) ?? null, state.bodies.get(id) ?? null];
  return JSON.stringify([pair(keep), pair(source)]);
}

// ---------------------------------------------------------------- import

const MAX_ROWS = 200;

export const productContactsImport = defineOp<ContactPlan[]>({
  name: 'product.contacts.import',
  label: 'Import contacts',
  mode: 'offline',
  undoable: true,
  bulk: false,
  ids: [],
  check(ctx, args) {
    if (contactsFingerprint(ctx.state) !== args.expected) {
      throw new OpError('conflict', 'Your contacts changed during review. Cancel and choose the file again; nothing was imported.');
    }
    const rows = args.rows;
    const ids = new Set(Array.isArray(rows) ? rows.map((row) => (isObject(row) ? row.id : undefined)) : []);
    if (!Array.isArray(rows) || rows.length < 1 || rows.length > MAX_ROWS || ids.size !== rows.length ||
      !rows.every((row) => isObject(row) && typeof row.id === 'string')) {
      throw new OpError('invalid', 'Select 1–200 contacts with unique identities.', 'rows');
    }
    const folder = args.folder == null ? NOTES_INBOX : typeof args.folder === 'string' ? args.folder : '';
    return (rows as Record<string, unknown>[]).map((row) => {
      const details = mustDetails(row.details);
      if (ctx.get(row.id as string)) throw new OpError('invalid', 'A contact identity already exists.', 'rows');
      return planContact(ctx, row, details, folder);
    });
  },
  exec(ctx, plans) {
    const slug = slugAllocator(ctx);
    for (const plan of plans) createContact(ctx, plan, slug(plan.title));
    return { toast: { text: `Imported ${plans.length} contacts`, undo: true } };
  },
});

// ---------------------------------------------------------------- merge

const MAX_MERGED_TEXT = 400_000;

function interactionsOf(note: ItemRec): NoteProperty[] {
  return noteProperties(note).filter((p) => p.id.startsWith(INTERACTION_PREFIX));
}

function detailsOf(note: ItemRec): ContactDetails {
  const result = readDetails(note);
  if (!result.ok) throw new OpError('invalid', result.message);
  return result.details;
}

export const MERGE_TOO_MANY_INTERACTIONS =
  `Merging these contacts would exceed ${MAX_INTERACTIONS} interactions on one contact. Remove some interactions first.`;
export const MERGE_TOO_MANY_PROPERTIES =
  `Merging these contacts would exceed ${MAX_PROPERTIES} properties on one contact. Remove some properties first.`;

/**
 * Whether keeping both contacts' interactions on keep would pass the
 * interaction or property limit; the review asks before anyone confirms.
 */
export function mergeLimitProblem(keep: ItemRec, source: ItemRec): string | null {
  const properties = noteProperties(keep);
  const held = new Set(properties.map((p) => p.id));
  const added = interactionsOf(source).filter((p) => !held.has(p.id)).length;
  if (interactionsOf(keep).length + added > MAX_INTERACTIONS) return MERGE_TOO_MANY_INTERACTIONS;
  const detailsMissing = held.has(DETAILS_PROPERTY_ID) ? 0 : 1;
  if (properties.length + added + detailsMissing > MAX_PROPERTIES) return MERGE_TOO_MANY_PROPERTIES;
  return null;
}

interface MergePlan {
  keep: ItemRec;
  source: ItemRec;
  properties: NoteProperty[];
  text: string;
}

/** Keeps one contact with the chosen fields and both notes; archives the other. */
export const roviviContactsMerge = defineOp<MergePlan>({
  name: 'rovivi.contacts.merge',
  label: 'Merge reviewed contacts',
  mode: 'offline',
  undoable: true,
  bulk: false,
  ids: [],
  check(ctx, args) {
    const keepId = typeof args.keep === 'string' ? args.keep : '';
    const sourceId = typeof args.source === 'string' ? args.source : '';
    if (keepId === sourceId || mergeFingerprint(ctx.state, keepId, sourceId) !== args.expected) {
      throw new OpError('conflict', 'Contacts changed. Review this pair again.');
    }
    const keep = ctx.get(keepId);
    const source = ctx.get(sourceId);
    if (!isNote(keep) || !isNote(source) || keep.archived || source.archived) {
      throw new OpError('invalid', 'Choose two active contacts');
    }
    const fields = args.fields;
    if (!isObject(fields) || Object.keys(fields).length !== DETAIL_FIELDS.length ||
      !DETAIL_FIELDS.every(({ key }) => Object.hasOwn(fields, key) && (fields[key] === 'keep' || fields[key] === 'source'))) {
      throw new OpError('invalid', 'Review every contact field', 'fields');
    }
    const limit = mergeLimitProblem(keep, source);
    if (limit) throw new OpError('invalid', limit);
    const kept = detailsOf(keep);
    const offered = detailsOf(source);
    const merged = { ...kept };
    for (const { key } of DETAIL_FIELDS) if (fields[key] === 'source') merged[key] = offered[key];
    const details = mustDetails(merged);

    const keepText = ctx.body(keep.id) ?? '';
    const sourceText = ctx.body(source.id) ?? '';
    const heading = `--- Merged notes from ${noteTitle(source) || source.id} (${source.id}) ---`;
    const text = sourceText === '' ? keepText : `${keepText}\n\n${heading}\n${sourceText}`;
    if (text.length > MAX_MERGED_TEXT) throw new OpError('invalid', 'Combined notes exceed 400,000 characters');

    const properties = withDetails(keep, details);
    const held = new Map(interactionsOf(keep).map((p) => [p.id, JSON.stringify(p)]));
    for (const property of interactionsOf(source)) {
      const mine = held.get(property.id);
      if (mine === undefined) properties.push(property);
      else if (mine !== JSON.stringify(property)) {
        throw new OpError('invalid', 'Conflicting interaction identities; resolve them first');
      }
    }
    const problem = checkNoteProperties(properties);
    if (problem) throw new OpError('invalid', problem);
    return { keep, source, properties, text };
  },
  exec(ctx, { keep, source, properties, text }) {
    storeProperties(ctx, keep.id, properties);
    ctx.log('updated', keep.id, 'Updated record details');
    if (text !== (ctx.body(keep.id) ?? '')) {
      ctx.setBody(keep.id, text);
      ctx.log('edited', keep.id, `Edited ${noteTitle(keep)}`);
    }
    ctx.patch(source.id, { archived: ctx.now });
    ctx.log('archived', source.id, `Archived ${noteTitle(source)}`);
    return { toast: { text: 'Contacts merged · Source retained in Archive', undo: true } };
  },
});
