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

/**
 * Mounts the note and follows it until the whole text is on the page (the read
 * view adds the rest a slice per frame): the time to the last slice, and the
 * longest single frame of work on the way.
 */
async function mountWhole(text: string): Promise<{ whole: number; longestFrame: number }> {
  const started = performance.now();
  let longestFrame = mount(text);
  const root = document.getElementById('app')!;
  let count = -1;
  let still = 0;
  let whole = performance.now() - started;
  while (still < 3) {
    await new Promise<void>((next) => requestAnimationFrame(() => next()));
    const frameStart = performance.now();
    const now = root.getElementsByTagName('*').length;
    void root.offsetHeight;
    longestFrame = Math.max(longestFrame, performance.now() - frameStart);
    if (now === count) still++;
    else {
      still = 0;
      count = now;
      whole = performance.now() - started;
    }
  }
  return { whole, longestFrame };
}

Object.assign(window, { benchMount: mount, benchMountWhole: mountWhole });
