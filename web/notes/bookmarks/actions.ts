// What the bookmark rows, menus and other panels do with bookmarks: each
// sends one notebook operation quietly and returns the refusal's message
// for the caller to show; opening a bookmark follows its kind.

import { toast } from '../../core/overlays/toasts';
import { router } from '../../core/router';
import { flush } from '../../core/workspace/data';
import { openNote } from '../../core/workspace/store';
import { route } from '../../data/model/naming';
import { sameBookmark, type Bookmark } from '../../data/notebook/bookmarks';
import { appState } from '../../data/state/app';
import { send } from '../properties/send';
import type { BookmarkView } from './display';
import { bookmarkList } from './list';
import { savedSearch, showPanel } from './savedSearch';

type Args = Record<string, unknown>;

/** `kesto.bookmark.change`; null on success, else the message to show. */
export async function changeBookmark(args: Args): Promise<string | null> {
  const sent = await send('kesto.bookmark.change', args, 'Could not save bookmarks', { quiet: true });
  return sent.ok ? null : sent.message;
}

/** `kesto.bookmark.batch`; null on success, else the message to show. */
export async function batchBookmarks(args: Args): Promise<string | null> {
  const sent = await send('kesto.bookmark.batch', args, 'Could not update bookmarks', { quiet: true });
  return sent.ok ? null : sent.message;
}

export const newBookmarkId = (): string => crypto.randomUUID();

type NewBookmark = { kind: 'note' | 'folder'; target: string } | { kind: 'heading'; target: string; heading: string };

/**
 * Adds a top-level bookmark with an empty label, unless an equal one is
 * there already; either way the sidebar shows the Bookmarks panel.
 */
export async function addBookmark(what: NewBookmark): Promise<void> {
  const bookmark = { id: newBookmarkId(), parent: null, label: '', ...what } as Bookmark;
  const exists = bookmarkList.peek().some((b) => b.parent === null && sameBookmark(b, bookmark));
  const refused = exists ? null : await changeBookmark({ op: 'put', bookmark });
  if (refused) toast(refused, { tone: 'error' });
  showPanel('bookmarks');
}

export const bookmarkNote = (id: string) => addBookmark({ kind: 'note', target: id });
export const bookmarkFolder = (id: string) => addBookmark({ kind: 'folder', target: id });
export const bookmarkHeading = (note: string, heading: string) => addBookmark({ kind: 'heading', target: note, heading });

const REVEAL_TRIES = 30;
const REVEAL_GAP_MS = 30;

/** Looks for the heading in the note's view a few times while the note opens, then scrolls it to the middle. */
function revealHeading(note: string, heading: string): Promise<boolean> {
  return new Promise((resolve) => {
    let tries = 0;
    const look = () => {
      const root = document.querySelector(`[data-editor="${CSS.escape(note)}"]`) ?? document;
      const element = root.querySelector(`#${CSS.escape(heading)}`);
      if (element) {
        const reduced = window.matchMedia?.('(prefers-reduced-motion: reduce)').matches;
        element.scrollIntoView({ block: 'center', behavior: reduced ? 'auto' : 'smooth' });
        return resolve(true);
      }
      if (++tries >= REVEAL_TRIES) return resolve(false);
      setTimeout(look, REVEAL_GAP_MS);
    };
    look();
  });
}

/** Opens what a bookmark points at; null when done, else the message to show. */
export async function openBookmark(view: BookmarkView): Promise<string | null> {
  try {
    await flush();
  } catch (error) {
    return error instanceof Error ? error.message : String(error);
  }
  const { bookmark } = view;
  if (!view.available) return view.hint;
  switch (bookmark.kind) {
    case 'group':
      return null;
    case 'search':
      savedSearch.open({ query: bookmark.query ?? '', bookmarked: bookmark.bookmarked ?? bookmark.pinned ?? false });
      return null;
    case 'folder': {
      const s = appState.state.peek();
      router.go(route(s.recs.get(bookmark.target), s));
      return null;
    }
    case 'note':
      await openNote(bookmark.target);
      return null;
    case 'heading':
      await openNote(bookmark.target);
      return (await revealHeading(bookmark.target, bookmark.heading)) ? null : 'Could not reveal this heading. Try opening it again.';
  }
}
