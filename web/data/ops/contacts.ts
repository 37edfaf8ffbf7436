// Contacts: the contact fields of people and organizations, and the contact
// notes with their record details (create, rename, replace the details).

import { checkDetails, detailsJson, detailsProperty, detailsPropertyOf } from '../contact/details';
import { memo } from '../memo';
import { isPhotoValue } from '../notebook/attachments';
import { slugify } from '../model/text';
import { isObject } from '../objects';
import { MAX_MULTI_LABEL, MAX_MULTI_VALUE, MAX_MULTI_VALUES } from '../records/contact-fields';
import { isBirthday, MAX_HOW_WE_MET } from '../records/person';
import { DETAILS_PROPERTY_ID } from '../records/properties';
import type { ContactDetails, ItemRec, MultiValue, NoteProperty, Rec, WorkspaceState } from '../types';
import { nextProperties, storeProperties } from './noteProperties';
import { MAX_TITLE } from './pageRules';
import { ITEM_ID } from './todoShared';
import { argId, cleanName, defineOp, OpError, type Args, type OpContext, type ReadContext } from './types';

// ---------------------------------------------------------------- shared

/** A note: an item with a body facet. */
export function isNote(rec: Rec | undefined): rec is ItemRec {
  return rec !== undefined && rec.type === 'item' && isObject((rec as ItemRec).body);
}

/** The note the argument names, or invalid "Record not found". */
function mustNote(ctx: ReadContext, args: Args): ItemRec {
  const rec = ctx.get(argId(args));
  if (!isNote(rec)) throw new OpError('invalid', 'Record not found', 'id');
  return rec;
}

/** A note's shown title: its own body title (meeting notes), else its title. */
export function noteTitle(note: ItemRec): string {
  return note.body?.title ?? note.title ?? '';
}

// The details as stored JSON must fit a text property; quotes and line breaks
// grow in JSON, so 300-character fields can still overflow it.
const MAX_PROPERTY_TEXT = 4000;

/** A contact's title: not empty and at most as long as any page title. */
function mustTitle(title: string): string {
  if (title.length < 1 || title.length > MAX_TITLE) {
    throw new OpError('invalid', `Add a title of up to ${MAX_TITLE} characters`, 'title');
  }
  return title;
}

/** Validated details, or invalid with the first rule's message. */
export function mustDetails(value: unknown): ContactDetails {
  const result = checkDetails(value);
  if (!result.ok) throw new OpError('invalid', result.message, 'details');
  if (detailsJson(result.details).length > MAX_PROPERTY_TEXT) {
    throw new OpError('invalid', 'These details are too long to store together. Shorten a field.', 'details');
  }
  return result.details;
}

/** The stored value of a note's details property, or null. */
export function detailsValue(note: Rec): string | null {
  const value = detailsPropertyOf(note)?.value;
  return typeof value === 'string' ? value : null;
}

/** The note's property list with the details replaced and moved last. */
export function withDetails(note: ItemRec, details: ContactDetails): NoteProperty[] {
  const current = detailsPropertyOf(note) ?? null;
  return nextProperties(note, { key: DETAILS_PROPERTY_ID, base: current, property: detailsProperty(details), place: 'last' });
}

// ---------------------------------------------------------------- creating contacts

const MAX_CONTACT_TEXT = 400_000;
export const NOTES_INBOX = 'folder:notes-inbox';

export interface ContactPlan {
  id: string;
  title: string;
  body: string;
  details: ContactDetails;
  folder: string;
}

/** The checks a new contact's body, folder, title and id pass, in their order. */
export function planContact(ctx: ReadContext, args: Args, details: ContactDetails, folderId: string): ContactPlan {
  const body = args.body ?? '';
  if (typeof body !== 'string' || body.length > MAX_CONTACT_TEXT) {
    throw new OpError('invalid', 'Text must be at most 400,000 characters', 'body');
  }
  const folder = ctx.get(folderId);
  if (!folder || folder.type !== 'folder' || folder.tree !== 'notes') {
    throw new OpError('invalid', 'Choose a valid folder', 'folder');
  }
  // Named as a rename would name it: runs of blanks become one.
  const title = mustTitle(typeof args.title === 'string' ? cleanName(args.title) : '');
  const id = argId(args);
  if (!ITEM_ID.test(id)) throw new OpError('invalid', 'Bad id', 'id');
  return { id, title, body, details, folder: folderId };
}

/** The slugs that items (notes, todos and events share one family) already use. */
function itemSlugs(state: WorkspaceState): ReadonlySet<string> {
  return memo(state, 'ops.itemSlugs', (s) => {
    const slugs = new Set<string>();
    for (const rec of s.recs.values()) {
      if (rec.type !== 'item') continue;
      slugs.add(rec.slug);
      const own = (rec as ItemRec).body?.slug;
      if (typeof own === 'string') slugs.add(own);
    }
    return slugs;
  });
}

/**
 * Hands out unique item slugs for several new contacts in one call: the
 * workspace's slugs are read once, and each new slug is remembered.
 */
export function slugAllocator(ctx: ReadContext): (title: string) => string {
  const taken = itemSlugs(ctx.state);
  const added = new Set<string>();
  return (title) => {
    const base = slugify(title);
    let slug = base;
    for (let n = 2; taken.has(slug) || added.has(slug); n++) slug = `${base}-${n}`;
    added.add(slug);
    return slug;
  };
}

/** Creates a contact note with its text and details. */
export function createContact(ctx: OpContext, plan: ContactPlan, slug: string): void {
  ctx.create<ItemRec>({
    id: plan.id,
    type: 'item',
    slug,
    title: plan.title,
    body: { folder: plan.folder, properties: [detailsProperty(plan.details)] },
  });
  ctx.setBody(plan.id, plan.body);
  ctx.log('created', plan.id, `Created ${plan.title}`);
}

interface CreatePlan {
  contact: ContactPlan;
  slug: string;
}

export const productRecordCreate = defineOp<CreatePlan>({
  name: 'product.record.create',
  label: 'Create record',
  mode: 'offline',
  undoable: true,
  bulk: false,
  ids: [],
  check(ctx, args) {
    const details = mustDetails(args.details);
    if (args.photo != null && !isPhotoValue(args.photo)) {
      throw new OpError('invalid', 'Choose a valid profile photo', 'photo');
    }
    const folder = args.folder == null ? NOTES_INBOX : args.folder;
    const contact = planContact(ctx, args, details, typeof folder === 'string' ? folder : '');
    if (ctx.get(contact.id)) throw new OpError('invalid', `${contact.id} already exists`, 'id');
    return { contact, slug: slugAllocator(ctx)(contact.title) };
  },
  exec(ctx, { contact, slug }) {
    createContact(ctx, contact, slug);
  },
});

// ---------------------------------------------------------------- details and title

interface DetailsPlan {
  note: ItemRec;
  properties: NoteProperty[];
}

export const productRecordDetails = defineOp<DetailsPlan>({
  name: 'product.record.details',
  label: 'Update details',
  mode: 'offline',
  undoable: true,
  bulk: false,
  ids: [],
  check(ctx, args) {
    const note = mustNote(ctx, args);
    if (detailsValue(note) !== (args.base ?? null)) {
      throw new OpError('conflict', 'These details changed in another window. Your draft is still here.');
    }
    return { note, properties: withDetails(note, mustDetails(args.details)) };
  },
  exec(ctx, { note, properties }) {
    storeProperties(ctx, note.id, properties);
    ctx.log('updated', note.id, 'Updated record details');
  },
});

export const productRecordTitle = defineOp<{ id: string; title: string }>({
  name: 'product.record.title',
  label: 'Rename record',
  mode: 'offline',
  undoable: true,
  bulk: false,
  ids: [],
  check(ctx, args) {
    const note = mustNote(ctx, args);
    // A rename stores the title with runs of blanks made one, while the editor
    // keeps what was typed as its base; both read alike is no conflict.
    if (typeof args.base !== 'string' || cleanName(noteTitle(note)) !== cleanName(args.base)) {
      throw new OpError('conflict', 'This title changed in another window. Your draft is still here.');
    }
    const title = mustTitle(typeof args.title === 'string' ? args.title.trim() : '');
    return { id: note.id, title };
  },
  exec(ctx, { id, title }) {
    ctx.nested('item.rename', { id, title });
  },
});

// ---------------------------------------------------------------- fields of people and organizations

const LIST_KEYS = new Set(['emails', 'phones', 'addresses', 'urls']);
const EMAIL = /^[^\s@]+@[^\s@]+$/;
const PHONE = /^\+?[\d\s()./-]{3,}$/;

function fieldError(message: string, key: string): OpError {
  return new OpError('invalid', message, key);
}

function cleanEntries(value: unknown, key: string): MultiValue[] {
  if (value == null) return [];
  if (!Array.isArray(value)) throw fieldError('Type a value or remove the entry', key);
  const entries = value.map((raw): MultiValue => {
    const entry = isObject(raw) ? raw : {};
    const clean: MultiValue = { value: typeof entry.value === 'string' ? entry.value.trim() : '' };
    if (typeof entry.label === 'string' && entry.label.trim() !== '') clean.label = entry.label.trim();
    if (entry.pref === true) clean.pref = true;
    return clean;
  });
  if (entries.length > MAX_MULTI_VALUES) throw fieldError(`Up to ${MAX_MULTI_VALUES} ${key}`, key);
  if (entries.filter((e) => e.pref).length > 1) throw fieldError('Only one entry can be primary', key);
  if (entries.some((e) => e.value === '')) throw fieldError('Type a value or remove the entry', key);
  if (entries.some((e) => (e.label?.length ?? 0) > MAX_MULTI_LABEL)) {
    throw fieldError(`A label is up to ${MAX_MULTI_LABEL} characters`, key);
  }
  if (entries.some((e) => e.value.length > MAX_MULTI_VALUE)) throw fieldError(`A value is up to ${MAX_MULTI_VALUE} characters`, key);
  if (key === 'emails' && entries.some((e) => !EMAIL.test(e.value))) {
    throw fieldError('Type an address like ana@example.com', key);
  }
  if (key === 'phones' && entries.some((e) => !PHONE.test(e.value))) {
    throw fieldError('Type a phone number like +386 40 000 000', key);
  }
  return entries;
}

interface FieldPlan {
  id: string;
  key: string;
  /** undefined removes the field. */
  value: unknown;
  toast: string | undefined;
}

export const roviviFieldSet = defineOp<FieldPlan>({
  name: 'rovivi.field.set',
  label: 'Edit',
  mode: 'offline',
  undoable: true,
  bulk: false,
  ids: [],
  check(ctx, args) {
    const rec = ctx.get(argId(args));
    if (!rec || (rec.type !== 'person' && rec.type !== 'org')) {
      throw new OpError('invalid', 'Only people and organizations have these fields', 'id');
    }
    const person = rec.type === 'person';
    const key = typeof args.key === 'string' ? args.key : '';
    const raw = args.value;
    let value: unknown;
    if (LIST_KEYS.has(key) && (person || key !== 'urls')) {
      const entries = cleanEntries(raw, key);
      value = entries.length > 0 ? entries : undefined;
    } else if (person && (key === 'birthday' || key === 'metOn')) {
      const text = typeof raw === 'string' ? raw.trim() : raw;
      if (text != null && text !== '' && !(typeof text === 'string' && isBirthday(text))) {
        throw fieldError(`${String(text)} isn't a date`, key);
      }
      value = text === '' || text == null ? undefined : text;
    } else if (person && key === 'howWeMet') {
      const text = raw == null ? '' : typeof raw === 'string' ? raw.trim() : null;
      if (text === null || text.length > MAX_HOW_WE_MET) throw fieldError(`Up to ${MAX_HOW_WE_MET} characters`, key);
      value = text === '' ? undefined : text;
    } else if (key === 'groups' || key === 'groupsOff') {
      if (ctx.env.actor.who !== 'tovik') throw new OpError('forbidden', 'Groups are the owner’s', key);
      if (raw != null && !Array.isArray(raw)) throw fieldError('Groups are a list of names', key);
      const names = [...new Set((raw ?? []).filter((g: unknown): g is string => typeof g === 'string').map((g: string) => g.trim()))]
        .filter((g) => g !== '');
      value = names.length > 0 ? names : undefined;
    } else {
      throw fieldError(key ? `Unknown property ${key}` : 'Choose a property to change', 'key');
    }
    const toast = typeof args.toast === 'string' && args.toast !== '' ? args.toast.slice(0, 80) : undefined;
    return { id: rec.id, key, value, toast };
  },
  exec(ctx, { id, key, value, toast }) {
    ctx.patch(id, { [key]: value });
    ctx.log('edited', id, `Changed ${key}`);
    return toast ? { toast: { text: toast, undo: true } } : undefined;
  },
});
