// The meeting note of an event: opened when it exists, else created — on the
// event itself, or as a note of its own when the event has a description.

import { inbound } from '../model/links';
import { route } from '../model/naming';
import { uniqueSlug } from '../model/slugs';
import { slugify } from '../model/text';
import { bodySlug, folderByRole } from '../model/workspace';
import { hasFacet } from '../records/item';
import type { ItemRec } from '../types';
import { takenBy } from './pageRules';
import { ITEM_ID } from './todoShared';
import { argId, defineOp, OpError, type ReadContext } from './types';

type MeetingPlan =
  | { open: string }
  | { event: ItemRec; id: string; title: string; slug: string; folder: string; separate: boolean };

function notesFolder(ctx: ReadContext, role: string): string | undefined {
  const folder = folderByRole(ctx.state, role);
  return folder && folder.tree === 'notes' ? folder.id : undefined;
}

export const noteMeeting = defineOp<MeetingPlan>({
  name: 'note.meeting', label: 'Meeting note', mode: 'offline', undoable: true, bulk: false, ids: ['id'],
  check(ctx, args) {
    const event = ctx.get(argId(args, 'eventId'));
    if (!event || event.type !== 'item' || !hasFacet(event, 'time')) {
      throw new OpError('not-found', 'Event not found', 'eventId');
    }
    if (hasFacet(event, 'body')) return { open: `#/notes/${bodySlug(event)}` };
    for (const entry of inbound(ctx.state).get(event.id) ?? []) {
      const from = ctx.get(entry.from);
      if (entry.rel === 'item.about' && from && hasFacet(from, 'body')) return { open: route(from) };
    }
    const folder = notesFolder(ctx, 'meetings') ?? notesFolder(ctx, 'inbox');
    if (!folder) throw new OpError('invalid', 'No folder for meeting notes');
    const id = argId(args);
    if (!ITEM_ID.test(id)) throw new OpError('invalid', 'Bad id', 'id');
    const start = event.time!.start;
    let title = `${event.title} · ${Number(start.slice(8, 10))}. ${Number(start.slice(5, 7))}.`;
    if (takenBy(ctx.state, title)) title += ` ${start.slice(0, 4)}`;
    const slug = uniqueSlug(ctx.state, 'item', slugify(title));
    const separate = typeof event.time!.description === 'string' && event.time!.description.trim() !== '';
    return { event, id, title, slug, folder, separate };
  },
  exec(ctx, plan) {
    if ('open' in plan) return { nav: plan.open };
    const { event, id, title, slug, folder, separate } = plan;
    const text = `# ${title}\n\n`;
    if (separate) {
      ctx.create({ id, type: 'item', slug, title, body: { folder }, links: { about: event.id } } as ItemRec);
      ctx.setBody(id, text);
      ctx.log('created', id, `Created ${title}`);
    } else {
      ctx.patch(event.id, {
        body: { folder, title, slug },
        ids: [...(Array.isArray(event.ids) ? event.ids : []), id],
        aliases: [...(Array.isArray(event.aliases) ? event.aliases : []), title],
      });
      ctx.setBody(event.id, text);
      ctx.log('created', event.id, `Created ${title}`);
    }
    return { toast: { text: `Created ${title}`, undo: true }, nav: `#/notes/${slug}` };
  },
});
