/** "Add reminder…" on person, organisation, place, project and invoice pages. */
import type { ActionFn } from './ui';
import { openSheet } from '../overlays/sheets';

const addReminder: ActionFn<{ id: string }> = (record) => [
  { id: 'reminder.add', label: 'Add reminder…', kind: 'menu', icon: 'bell', run: () => openSheet('reminder', { id: record.id }) },
];

export default addReminder;
