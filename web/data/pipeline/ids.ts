// Fresh identifiers a call leaves for the pipeline to fill in.

import { newOpId } from '../model/ids';
import type { AnyOpDef, Args } from '../ops/types';

const ID_PREFIX: Readonly<Record<string, string>> = {
  'folder.create': 'folder:',
  'todo.add': 'todo:',
  'event.create': 'event:',
  'note.meeting': 'note:',
};

/** The arguments with every identifier the definition names and the caller left undefined. */
export function withIds(def: Pick<AnyOpDef, 'ids'>, op: string, args: Args): Args {
  let out: Args | null = null;
  for (const name of def.ids) {
    if (args[name] !== undefined) continue;
    let value: string | undefined;
    if (name === 'id') {
      value = op === 'page.create' ? `${String(args.type)}:${newOpId()}` : `${ID_PREFIX[op] ?? ''}${newOpId()}`;
    } else if (name === 'boundFolderId') {
      if (args.type === 'place' || args.type === 'project') value = `folder:${newOpId()}`;
    } else if (name === 'nextId') {
      value = `todo:${newOpId()}`;
    }
    if (value !== undefined) (out ??= { ...args })[name] = value;
  }
  return out ?? args;
}
