// The daily note of a day: opened when it exists, created when it does not.

import { dayTitle, isDay, longDay } from '../clock';
import { lookup } from '../model/links';
import { normalise } from '../model/text';
import { folderByRole } from '../model/workspace';
import type { ItemRec } from '../types';
import { defineOp, OpError } from './types';

interface DailyPlan {
  date: string;
  /** Absent when the note exists and only needs opening. */
  create?: { id: string; title: string; folder: string };
}

export const noteDaily = defineOp<DailyPlan>({
  name: 'note.daily',
  label: "Today's note",
  mode: 'offline',
  undoable: true,
  bulk: false,
  ids: [],
  check(ctx, args) {
    const date = args.date;
    if (!isDay(date)) throw new OpError('invalid', 'Bad date', 'date');
    const id = `note:${date}`;
    if (ctx.get(id)) return { date };
    const inbox = folderByRole(ctx.state, 'inbox');
    if (!inbox || inbox.tree !== 'notes') throw new OpError('invalid', 'The vault root is missing');
    const short = dayTitle(date);
    // Another page with the short title (a year ago's note, say) makes this one carry its year.
    const title = lookup(ctx.state).titles.has(normalise(short)) ? `${short} ${date.slice(0, 4)}` : short;
    return { date, create: { id, title, folder: inbox.id } };
  },
  exec(ctx, { date, create }) {
    if (create) {
      ctx.create<ItemRec>({ id: create.id, type: 'item', slug: date, title: create.title, body: { folder: create.folder, date } });
      ctx.setBody(create.id, `# ${longDay(date)}\n\n`);
      ctx.log('created', create.id, `Created ${create.title}`);
    }
    return { nav: `#/notes/${date}` };
  },
});
