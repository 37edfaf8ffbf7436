// The bench page of note texts: a read view and an editor over a given text,
// with no vault behind them (saves are accepted at once).

import { h, render } from 'preact';
import { buildState } from '../web/data/state/workspace';
import type { Rec } from '../web/data/types';
import { UnsavedWork } from '../web/core/drafts/unsavedWork';
import { DraftRegistry } from '../web/notes/text/editor/drafts';
import { TextEditor } from '../web/notes/text/editor/TextEditor';
import type { NotePorts } from '../web/notes/text/editor/ports';

// The bench page is not a secure context, where the registry's ids come from.
let uuid = 0;
if (!('randomUUID' in crypto)) Object.assign(crypto, { randomUUID: () => `bench-${++uuid}` });

const NOTE = 'note:bench';
const rec = { id: NOTE, type: 'item', slug: 'bench', title: 'Bench', aliases: [], archived: null, body: { folder: 'folder:x' } } as unknown as Rec;

function mount(text: string): number {
  const state = buildState([rec], [[NOTE, text]], 1);
  const ports: NotePorts = { channel: () => 'bench', state: () => state, dispatch: async () => ({ ok: true }) };
  const drafts = new DraftRegistry(ports, new UnsavedWork(() => () => undefined));
  const root = document.getElementById('app')!;
  render(null, root);
  const started = performance.now();
  render(h(TextEditor, { id: NOTE, label: 'Notes', ports, drafts }), root);
  // Layout included: the figure is what the user waits for.
  void root.offsetHeight;
  return performance.now() - started;
}

Object.assign(window, { benchMount: mount });
