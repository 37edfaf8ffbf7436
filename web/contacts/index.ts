// What the contacts feature contributes to the shell. The main module calls
// `registerContacts` in its fixed order; nothing registers on import.

import type { UiRegistry } from '../core/registry/ui';
import { noteMenuExtras } from '../core/workspace/tabMenus';
import { revealAttachments } from './attachments/reveal';

export { NEW_CONTACT_EVENT } from './overview/ContactOverview';
export { pageActions, publishPageActions } from './pageActions';
export { SelectionModel } from './selectionModel';
export { ViewMemory, viewMemory, overviewKey } from './viewMemory';
export { contactsCsv, csvFileName } from './csv';
export { autosavePending } from './panel/autosave';

/** The notes page of this edition is the contact overview (and one contact with `view=pane`). */
export function registerContacts(ui: UiRegistry): void {
  ui.page('notes', () => import('./ContactsPage'));
  noteMenuExtras.push((note) => [{ id: 'add-files', label: 'Add files', icon: 'plus', run: () => revealAttachments(note) }]);
}

/** The compact contact panel for the details sidebar (the shell's `detailsView` slot). */
export const loadDetailsView = () => import('./DetailsView');
