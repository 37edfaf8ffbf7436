// Items (the records behind todos, events and notes): creating them, renaming
// them, adding and removing facets, and setting their links.

import { deepEqual } from '../model/equal';
import { idRest } from '../model/ids';
import { bodyTitle, resolve } from '../model/workspace';
import { uniqueSlug } from '../model/slugs';
import { slugify } from '../model/text';
import { isObject } from '../objects';
import { FACETS, hasFacet, hasOutsideTime } from '../records/item';
import { recordError } from '../records/index';
import type { FacetName, ItemRec, LinksFacet, Rec } from '../types';
import { ITEM_ID } from './todoShared';
import { argId, cleanName, defineOp, NOTHING, OpError, type Args, type ReadContext } from './types';

const LINK_KEYS = ['rovivi', 'project', 'place', 'about'] as const;
const READ_ONLY_EVENT = 'Events are read-only. Edit them in Google Calendar.';

const isFacet = (value: unknown): value is FacetName => FACETS.includes(value as FacetName);

function mustItem(ctx: ReadContext, args: Args): ItemRec {
  return ctx.must(argId(args), 'item');
}

// A facet's value must at least have the shape its record rules expect.
function checkShape(item: Rec): void {
  const error = recordError(item);
  if (error) throw new OpError('invalid', error);
}

/**
 * The links an item ends with, checked: only the four link keys; null or an
 * empty list removes a key; every id resolves to a record of the allowed
 * type; people are de-duplicated, the others take the first id.
 */
function checkLinks(ctx: ReadContext, links: Record<string, unknown>): LinksFacet {
  const out: LinksFacet = {};
  for (const [key, raw] of Object.entries(links)) {
    if (!(LINK_KEYS as readonly string[]).includes(key)) throw new OpError('invalid', `${key} is not a link`, key);
    if (raw === null || raw === undefined || (Array.isArray(raw) && raw.length === 0)) continue;
    if (typeof raw === 'number') throw new OpError('invalid', `${key} is not a time`, key);
    const list = Array.isArray(raw) ? raw : [raw];
    const ids: string[] = [];
    for (const entry of list) {
      const rec = typeof entry === 'string' ? resolveRec(ctx, entry) : undefined;
      if (!rec) throw new OpError('invalid', 'Linked record not found', key);
      const allowed = key === 'rovivi' ? 'person' : key === 'project' ? 'project' : key === 'place' ? 'place' : undefined;
      if (allowed && rec.type !== allowed) throw new OpError('invalid', `That can't be the ${key}`, key);
      if (!ids.includes(rec.id)) ids.push(rec.id);
    }
    if (key === 'rovivi') out.rovivi = ids;
    else out[key] = ids[0]!;
  }
  return out;
}

function resolveRec(ctx: ReadContext, id: string): Rec | undefined {
  return ctx.get(ctx.resolveId(id)) ?? resolve(ctx.state, id);
}

// ---------------------------------------------------------------- item.create

export const itemCreate = defineOp<{ item: ItemRec; body?: string }>({
  name: 'item.create', label: 'Create', mode: 'offline', undoable: true, bulk: false, ids: ['id'],
  check(ctx, args) {
    const id = argId(args);
    if (!ITEM_ID.test(id)) throw new OpError('invalid', 'Bad id', 'id');
    const title = cleanName(typeof args.title === 'string' ? args.title : '');
    if (!title) throw new OpError('invalid', "Name can't be empty", 'title');
    const given = isObject(args.facets) ? args.facets : {};
    const facets: Record<string, unknown> = {};
    for (const facet of FACETS) if (given[facet] !== undefined) facets[facet] = given[facet];
    if (facets.links !== undefined) {
      if (!isObject(facets.links)) throw new OpError('invalid', 'links is not a link', 'links');
      const links = checkLinks(ctx, facets.links);
      if (Object.keys(links).length) facets.links = links;
      else delete facets.links;
    }
    const hasBody = isObject(facets.body);
    const slug = hasBody ? uniqueSlug(ctx.state, 'item', slugify(title)) : idRest(id);
    const item = { id, type: 'item', slug, title, ...facets } as ItemRec;
    checkShape({ ...item, aliases: [], archived: null, created: ctx.now, createdBy: ctx.who, updated: ctx.now, updatedBy: ctx.who });
    if (!hasBody) return { item };
    const body = typeof args.body === 'string' ? args.body : `# ${title}\n\n`;
    return { item, body };
  },
  exec(ctx, { item, body }) {
    ctx.create(item);
    if (body !== undefined) ctx.setBody(item.id, body);
    ctx.log('created', item.id, `Created ${item.title}`);
    return { toast: { text: `Created ${item.title}`, undo: true } };
  },
});

// ---------------------------------------------------------------- item.rename

export const itemRename = defineOp<{ item: ItemRec; title: string }>({
  name: 'item.rename', label: 'Rename', mode: 'offline', undoable: true, bulk: false, ids: [],
  check(ctx, args) {
    const rec = ctx.must(argId(args));
    if (rec.type !== 'item') throw new OpError('invalid', `${rec.title ?? rec.slug} isn't a todo, event or note`);
    if (hasOutsideTime(rec)) throw new OpError('forbidden', READ_ONLY_EVENT, 'title');
    const title = cleanName(typeof args.title === 'string' ? args.title : '');
    if (!title) throw new OpError('invalid', "Name can't be empty", 'title');
    return title === rec.title ? NOTHING : { item: rec, title };
  },
  exec(ctx, { item, title }) {
    ctx.patch(item.id, { title });
    ctx.log('renamed', item.id, `Renamed ${item.title} to ${title}`);
  },
});

// ---------------------------------------------------------------- item.addFacet

export const itemAddFacet = defineOp<{ item: ItemRec; facet: FacetName; value: unknown; body?: string }>({
  name: 'item.addFacet', label: 'Add', mode: 'offline', undoable: true, bulk: false, ids: [],
  check(ctx, args) {
    const item = mustItem(ctx, args);
    const facet = args.facet;
    if (!isFacet(facet)) throw new OpError('invalid', `${String(facet)} is not a facet`, 'facet');
    if (facet === 'time' && hasOutsideTime(item)) throw new OpError('forbidden', READ_ONLY_EVENT);
    if (hasFacet(item, facet)) throw new OpError('invalid', `It already has a ${facet}`, 'facet');
    let value = args.value;
    if (facet === 'links') {
      if (!isObject(value)) throw new OpError('invalid', 'links is not a link', 'value');
      value = checkLinks(ctx, value);
    }
    checkShape({ ...item, [facet]: value });
    const body = facet === 'body' && ctx.body(item.id) === null
      ? (typeof args.body === 'string' ? args.body : '')
      : undefined;
    return { item, facet, value, body };
  },
  exec(ctx, { item, facet, value, body }) {
    ctx.patch(item.id, { [facet]: value });
    if (body !== undefined) ctx.setBody(item.id, body);
    const text = facet === 'body' ? 'Added a note' : facet === 'task' ? 'Added to Todos' : `Added ${facet}`;
    ctx.log('edited', item.id, text);
  },
});

// ---------------------------------------------------------------- item.removeFacet

export const itemRemoveFacet = defineOp<{ item: ItemRec; facet: FacetName; deletes: boolean }>({
  name: 'item.removeFacet', label: 'Remove', mode: 'offline', undoable: true, bulk: false, ids: [],
  check(ctx, args) {
    const item = mustItem(ctx, args);
    const facet = args.facet;
    if (!isFacet(facet)) throw new OpError('invalid', `${String(facet)} is not a facet`, 'facet');
    if (!hasFacet(item, facet) && item[facet] === undefined) return NOTHING;
    if (facet === 'time' && hasOutsideTime(item)) {
      throw new OpError('forbidden', 'Events from Google Calendar are changed there.');
    }
    const keeps = (['body', 'task', 'time', 'reminders'] as const).some((f) => f !== facet && hasFacet(item, f));
    return { item, facet, deletes: !keeps };
  },
  exec(ctx, { item, facet, deletes }) {
    if (deletes) {
      ctx.remove(item.id);
      ctx.log('deleted', item.id, `Deleted ${item.title}`);
      return { toast: { text: `Deleted ${item.title}`, undo: true } };
    }
    ctx.patch(item.id, { [facet]: undefined });
    if (facet === 'body') ctx.setBody(item.id, null);
    ctx.log('edited', item.id, facet === 'body' ? `Removed the note ${bodyTitle(item)}` : `Removed ${facet}`);
    return undefined;
  },
});

// ---------------------------------------------------------------- link.set

export const linkSet = defineOp<{ item: ItemRec; links: LinksFacet }>({
  name: 'link.set', label: 'Link', mode: 'offline', undoable: true, bulk: false, ids: [],
  check(ctx, args) {
    const item = mustItem(ctx, args);
    const current: Record<string, unknown> = isObject(item.links) ? { ...item.links } : {};
    if (args.links !== undefined && args.links !== null) {
      if (!isObject(args.links)) throw new OpError('invalid', 'links is not a link', 'links');
      Object.assign(current, args.links);
    }
    if ('context' in args) {
      const context = args.context;
      if (context === null || context === undefined || context === '') {
        if (current.place) delete current.place;
        else delete current.project;
      } else {
        const rec = typeof context === 'string' ? resolveRec(ctx, context) : undefined;
        if (!rec) throw new OpError('invalid', 'Linked record not found', 'context');
        if (rec.type === 'project') {
          current.project = rec.id;
          delete current.place;
        } else if (rec.type === 'place') {
          if (!isObject(item.links) || !item.links.place) delete current.project;
          current.place = rec.id;
        } else {
          throw new OpError('invalid', 'A context is a project or a place', 'context');
        }
      }
    }
    const links = checkLinks(ctx, current);
    return deepEqual(links, isObject(item.links) ? item.links : {}) ? NOTHING : { item, links };
  },
  exec(ctx, { item, links }) {
    ctx.patch(item.id, { links: Object.keys(links).length ? links : undefined });
    ctx.log('linked', item.id, 'Changed links');
  },
});
