// What the contacts feature contributes to the shell. The main module calls
// `registerContacts` in its fixed order; nothing registers on import.

import type { UiRegistry } from '../core/registry/ui';

export { NEW_CONTACT_EVENT } from './overview/ContactOverview';
export { pageActions, publishPageActions } from './pageActions';
export { SelectionModel } from './selectionModel';
export { ViewMemory, viewMemory, overviewKey } from './viewMemory';
export { contactsCsv, csvFileName } from './csv';
export { autosavePending } from './panel/autosave';

/** The notes page of this edition is the contact overview (and one contact with `view=pane`). */
export function registerContacts(ui: UiRegistry): void {
  ui.page('notes', () => import('./ContactsPage'));
}

/** The compact contact panel for the details sidebar (the shell's `detailsView` slot). */
export const loadDetailsView = () => import('./DetailsView');
