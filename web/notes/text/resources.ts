// The notebook resources as views read them: one validated object with every
// list present. Attachments, templates, saved views and bookmarks fill it in
// their own issues; the revision history is read here.

import { computed } from '@preact/signals';
import { readNotebook, type Notebook } from '../../data/notebook/check';
import { revisionsOf, type Revision } from '../../data/notebook/history';
import { appState } from '../../data/state/app';

/** The current document's notebook resources; absent lists read as empty. */
export const notebookResources = computed<Notebook>(() => readNotebook(appState.notebook.value as Partial<Notebook> | undefined));

/** A note's previous texts, newest first. */
export function noteRevisions(note: string, notebook: Notebook = notebookResources.value): Revision[] {
  return revisionsOf(notebook.history, note).reverse();
}
