import { DETAIL_FIELDS } from '../data/contact/details';
import type { ContactDetails } from '../data/types';

export interface CsvContact {
  title: string | null;
  details: ContactDetails;
  notes: string | null;
}

// Spreadsheet programs run a cell that starts with one of these as a formula.
const FORMULA_START = /^[=+\-@\t\r]/;
// A signed phone number or plain number is data, not a formula: keep it as typed.
const SIGNED_NUMBER = /^[+-][\d\s().\/-]*\d[\d\s().\/-]*$/;

/** Contact data can come from files other people made, so a would-be formula is turned into text. */
export function neutraliseFormula(value: string): string {
  return FORMULA_START.test(value) && !SIGNED_NUMBER.test(value) ? `'${value}` : value;
}

function cell(value: string): string {
  return `"${neutraliseFormula(value).replaceAll('"', '""')}"`;
}

/** CSV text of the contacts: a header, one row each, CRLF between rows, no trailing break, no BOM. */
export function contactsCsv(contacts: readonly CsvContact[]): string {
  const header = ['Name', ...DETAIL_FIELDS.map((field) => field.label), 'Notes'];
  const rows = contacts.map((contact) => [
    contact.title ?? '',
    ...DETAIL_FIELDS.map((field) => contact.details[field.key]),
    contact.notes ?? '',
  ]);
  return [header, ...rows].map((row) => row.map(cell).join(',')).join('\r\n');
}

/** Download name of a CSV export on the given device-local day. */
export function csvFileName(localDay: string): string {
  return `brem-people-${localDay}.csv`;
}
