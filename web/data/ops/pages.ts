// Pages and notes: creating them, setting their fields, renaming, archiving
// and restoring.

import { isDay } from '../clock';
import { ID_PATTERN, idRest } from '../model/ids';
import { isPageType, recordKind } from '../model/kinds';
import { route } from '../model/naming';
import { isPageOrNote } from '../model/pages';
import { projectColor, uniqueHandle, uniqueSlug, uniqueTag } from '../model/slugs';
import { normalise, slugify } from '../model/text';
import { folderByRole, homeFolder, recordsOfType } from '../model/workspace';
import { isObject } from '../objects';
import { recordOf } from '../records/fields';
import { hasOutsideTime } from '../records/item';
import { placeDefaults } from '../records/place';
import type { FolderRec, ItemRec, Rec, WorkspaceState } from '../types';
import { pageMoveCheck } from './folderRules';
import { uniqueDir } from './folders';
import { checkPageTitle, coerceField, fieldOf, OWN_ACTION_KEYS, pageTitleOf } from './pageRules';
import { argId, defineOp, NOTHING, OpError, type Args, type ReadContext } from './types';

const READ_ONLY_EVENT = 'Events are read-only. Edit them in Google Calendar.';
const CONTACT_LISTS: Readonly<Record<string, string>> = { email: 'emails', phone: 'phones', address: 'addresses' };

// ---------------------------------------------------------------- page.create

interface CreatePlan {
  page: Rec;
  body?: string;
  boundFolder?: FolderRec;
}

function firstUnlockedWikiFolder(state: WorkspaceState): FolderRec | undefined {
  return recordsOfType(state, 'folder').find((f) => f.tree === 'wiki' && !f.locked && !f.archived);
}

function pageFolder(ctx: ReadContext, type: string, given: unknown): string {
  if (typeof given === 'string' && given) return ctx.resolveId(given);
  const folder = homeFolder(ctx.state, type) ?? (type === 'topic' ? firstUnlockedWikiFolder(ctx.state) : undefined);
  if (!folder) throw new OpError('invalid', 'No folder to put it in', 'folder');
  return folder.id;
}

// The fields a new page of a type starts with.
function typeDefaults(ctx: ReadContext, type: string, title: string): Record<string, unknown> {
  switch (type) {
    case 'person': return { handle: uniqueHandle(ctx.state, 'person', title), tags: [] };
    case 'org': return { handle: uniqueHandle(ctx.state, 'org', title) };
    case 'place': return { tag: uniqueTag(ctx.state, title), ...placeDefaults() };
    case 'project': return { tag: uniqueTag(ctx.state, title), status: 'Active', color: projectColor(ctx.state) };
    case 'topic': return { sources: [] };
    default: return {};
  }
}

export const pageCreate = defineOp<CreatePlan>({
  name: 'page.create', label: 'Create', mode: 'offline', undoable: true, bulk: false, ids: ['id', 'boundFolderId'],
  check(ctx, args) {
    const type = typeof args.type === 'string' ? args.type : '';
    if (!isPageType(type)) {
      throw new OpError('invalid', type.trim() ? `${type} is not a page type` : 'Pick a page type', 'type');
    }
    const id = argId(args);
    if (!ID_PATTERN.test(id) || id.slice(0, id.indexOf(':')) !== type) throw new OpError('invalid', 'Bad id', 'id');
    const folder = pageFolder(ctx, type, args.folder);
    const refused = pageMoveCheck(ctx.state, type, folder);
    if (refused) throw new OpError('invalid', refused, 'folder');
    const title = checkPageTitle(ctx, args.title, folder);
    const slugBase = slugify(typeof args.slug === 'string' && args.slug.trim() ? args.slug : title);
    const date = isDay(args.date) ? args.date : undefined;
    const props = isObject(args.props) ? args.props : {};
    const body = typeof args.body === 'string' ? args.body : undefined;

    if (type === 'note') {
      const page = { id, type: 'item', slug: uniqueSlug(ctx.state, 'item', slugBase), title, body: { folder } } as ItemRec;
      if (date) page.body!.date = date;
      const event = typeof props.event === 'string' ? ctx.get(ctx.resolveId(props.event)) : undefined;
      if (event) page.links = { about: event.id };
      return { page, body: body ?? `# ${title}\n\n` };
    }

    const page: Record<string, unknown> = {
      id, type, slug: uniqueSlug(ctx.state, type, slugBase), title, folder, ...typeDefaults(ctx, type, title),
    };
    if (date) page.date = date;
    for (const [key, value] of Object.entries(props)) {
      if (OWN_ACTION_KEYS.has(key)) continue;
      // A person's or org's email, phone and address are the primary entries of their lists.
      const list = (type === 'person' || type === 'org') ? CONTACT_LISTS[key] : undefined;
      if (list) {
        const text = typeof value === 'string' ? value.trim() : '';
        if (text) page[list] = [{ value: text, pref: true }];
        continue;
      }
      // Only the kind's own fields: anything else (isYou, groups, a raw list) has its own action or none.
      const field = recordKind(type)?.fields.find((f) => f.key === key);
      if (!field) throw new OpError('invalid', `Unknown property ${key}`, key);
      const stored = coerceField(ctx, field, value);
      if (stored !== undefined) page[key] = stored;
    }
    const plan: CreatePlan = { page: recordOf(page) };
    const text = body ?? (type === 'topic' ? `# ${title}\n\n` : '');
    if (text) plan.body = text;
    const role = type === 'place' ? 'places' : type === 'project' ? 'projects' : undefined;
    const roleFolder = role ? folderByRole(ctx.state, role) : undefined;
    if (roleFolder && roleFolder.tree === 'notes') {
      const boundId = argId(args, 'boundFolderId');
      if (!/^folder:[^\s]{1,200}$/.test(boundId)) throw new OpError('invalid', 'boundFolderId required', 'boundFolderId');
      plan.boundFolder = {
        id: boundId, type: 'folder', slug: idRest(boundId), title, tree: 'notes', parent: roleFolder.id,
        dir: uniqueDir(ctx.state, roleFolder.id, 'notes', title), locked: false, bind: id,
      } as FolderRec;
    }
    return plan;
  },
  exec(ctx, { page, body, boundFolder }) {
    ctx.create(page);
    if (body !== undefined) ctx.setBody(page.id, body);
    if (boundFolder) ctx.create(boundFolder);
    const title = pageTitleOf(page);
    ctx.log('created', page.id, `Created ${title}`);
    const text = page.type === 'project' ? `Created project ${title}` : `Created ${title}`;
    return { toast: { text, undo: true }, nav: route(ctx.get(page.id)) };
  },
});

// ---------------------------------------------------------------- prop.set

export const propSet = defineOp<{ rec: Rec; key: string; value: unknown; label: string }>({
  name: 'prop.set', label: 'Edit', mode: 'offline', undoable: true, bulk: false, ids: [],
  check(ctx, args) {
    const rec = ctx.must(argId(args));
    const key = typeof args.key === 'string' ? args.key : '';
    if (!key.trim()) throw new OpError('invalid', 'Pick a property', 'key');
    if (OWN_ACTION_KEYS.has(key)) throw new OpError('forbidden', `${key} changes only through its own action`, key);
    if (hasOutsideTime(rec)) throw new OpError('forbidden', READ_ONLY_EVENT, key);
    const field = fieldOf(rec, key);
    if (!field) throw new OpError('invalid', `Unknown property ${key}`, key);
    if (field.readonly || field.kind === 'computed') throw new OpError('forbidden', `${field.label} can't be edited`, key);
    const value = coerceField(ctx, field, args.value);
    return { rec, key, value, label: field.label };
  },
  exec(ctx, { rec, key, value, label }) {
    ctx.patch(rec.id, { [key]: value });
    ctx.log('edited', rec.id, `Changed ${label.toLowerCase()}`);
  },
});

// ---------------------------------------------------------------- page.rename

interface RenamePlan {
  rec: Rec;
  old: string;
  title: string;
  fields: Record<string, unknown>;
  body?: string;
  folders: FolderRec[];
}

function memberFolderOf(rec: Rec): string | undefined {
  if (rec.type === 'item') return rec.body?.folder;
  if (rec.type === 'folder' || rec.type === 'settings') return undefined;
  return typeof rec.folder === 'string' ? rec.folder : undefined;
}

export const pageRename = defineOp<RenamePlan>({
  name: 'page.rename', label: 'Rename', mode: 'online', undoable: true, bulk: false, ids: [],
  check(ctx, args) {
    const rec = ctx.get(argId(args));
    if (!rec || !isPageOrNote(rec)) throw new OpError('invalid', 'Only pages can be renamed', 'id');
    const item = rec.type === 'item' ? rec : undefined;
    if (item?.body?.date) throw new OpError('locked', 'Daily notes are named by their date.', 'title');
    if (item && hasOutsideTime(item) && typeof item.body?.title !== 'string') {
      throw new OpError('forbidden', READ_ONLY_EVENT, 'title');
    }
    const old = pageTitleOf(rec);
    const title = checkPageTitle(ctx, args.title, memberFolderOf(rec), rec.id);
    if (title === old) return NOTHING;

    const key = normalise(title);
    const aliases = (Array.isArray(rec.aliases) ? rec.aliases : []).filter((a) => normalise(a) !== key);
    if (args.addAlias !== false && !aliases.includes(old) && normalise(old) !== key && old) aliases.push(old);
    const fields: Record<string, unknown> = { aliases };
    if (item && typeof item.body?.title === 'string') fields.body = { ...item.body, title };
    else fields.title = title;

    const plan: RenamePlan = { rec, old, title, fields, folders: [] };
    if (item || rec.type === 'topic') {
      const text = ctx.body(rec.id);
      if (text !== null && text.startsWith('# ')) {
        // The heading line ends before its line break, "\r\n" included, which the rewrite keeps.
        const newline = text.indexOf('\n');
        const end = newline > 0 && text[newline - 1] === '\r' ? newline - 1 : newline;
        const heading = end < 0 ? text.slice(2) : text.slice(2, end);
        if (normalise(heading) === normalise(old)) plan.body = `# ${title}${end < 0 ? '' : text.slice(end)}`;
      }
    }
    plan.folders = recordsOfType(ctx.state, 'folder').filter((f) => f.bind === rec.id);
    return plan;
  },
  exec(ctx, { rec, old, title, fields, body, folders }) {
    ctx.patch(rec.id, fields);
    if (body !== undefined) ctx.setBody(rec.id, body);
    for (const folder of folders) ctx.patch(folder.id, { title });
    ctx.log('renamed', rec.id, `Renamed ${old} to ${title}`);
    return { toast: { text: `Renamed to ${title}`, undo: true }, nav: route(ctx.get(rec.id)) };
  },
});

// ---------------------------------------------------------------- page.archive / page.restore

export const pageArchive = defineOp<Rec>({
  name: 'page.archive', label: 'Archive', mode: 'offline', undoable: true, bulk: false, ids: [],
  check(ctx, args) {
    const rec = ctx.get(argId(args));
    if (!rec || !isPageOrNote(rec)) throw new OpError('invalid', 'Only pages can be archived', 'id');
    if (rec.type === 'person' && rec.isYou === true) throw new OpError('forbidden', "This is you. It can't be archived.");
    return rec.archived ? NOTHING : rec;
  },
  exec(ctx, rec) {
    ctx.patch(rec.id, { archived: ctx.now });
    const title = pageTitleOf(rec);
    ctx.log('archived', rec.id, `Archived ${title}`);
    return { toast: { text: `Archived ${title}`, undo: true } };
  },
});

export const pageRestore = defineOp<Rec>({
  name: 'page.restore', label: 'Restore', mode: 'offline', undoable: true, bulk: false, ids: [],
  check(ctx, args: Args) {
    const rec = ctx.must(argId(args));
    return rec.archived ? rec : NOTHING;
  },
  exec(ctx, rec) {
    ctx.patch(rec.id, { archived: null });
    const title = pageTitleOf(rec);
    ctx.log('restored', rec.id, `Restored ${title}`);
    return { toast: { text: `Restored ${title}`, undo: true } };
  },
});

