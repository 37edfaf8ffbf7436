// Writing contacts as vCard 3.0 text: escaped values, lines folded at 74
// UTF-8 bytes without splitting a character, CRLF line ends.

import { readDetails } from '../../data/contact/details';
import { isNote, noteTitle } from '../../data/ops/contacts';
import type { Rec, WorkspaceState } from '../../data/types';

export const VCARD_FILE_NAME = 'brem-contacts.vcf';
export const VCARD_TYPE = 'text/vcard;charset=utf-8';
const MAX_EXPORT = 1000;
const LINE_BYTES = 74;

export function escapeValue(value: string): string {
  return value
    .replace(/\\/g, '\\\\')
    .replace(/\r\n?/g, '\n')
    .replace(/\n/g, '\\n')
    .replace(/;/g, '\\;')
    .replace(/,/g, '\\,');
}

function byteLength(ch: string): number {
  const code = ch.codePointAt(0)!;
  return code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
}

/** Folds a line so that no physical line passes 74 bytes; continuations start with one space. */
export function foldLine(line: string): string {
  let out = '';
  let used = 0;
  for (const ch of line) {
    const size = byteLength(ch);
    if (used + size > LINE_BYTES) {
      out += '\r\n ';
      used = 1;
    }
    out += ch;
    used += size;
  }
  return `${out}\r\n`;
}

/** Contacts, in the given order, as vCard text; throws when the count is out of range. */
export function writeVCards(contacts: readonly Rec[], state: WorkspaceState): string {
  if (contacts.length < 1 || contacts.length > MAX_EXPORT) throw new Error('Export 1–1000 contacts');
  let text = '';
  for (const rec of contacts) {
    if (!isNote(rec)) continue;
    const id = rec.id;
    const read = readDetails(rec);
    const details = read.ok ? read.details : null;
    const notes = state.bodies.get(id) ?? '';
    const title = noteTitle(rec);
    const tags = (details?.tags ?? '').split(',').map((tag) => escapeValue(tag.trim())).filter((tag) => tag !== '');
    const lines = [
      'BEGIN:VCARD',
      'VERSION:3.0',
      `FN:${escapeValue(title || 'Unnamed contact')}`,
      // 3.0 requires N; without parts of a name, an empty structured one.
      'N:;;;;',
      details?.email ? `EMAIL:${escapeValue(details.email)}` : '',
      details?.phone ? `TEL:${escapeValue(details.phone)}` : '',
      details?.organisation ? `ORG:${escapeValue(details.organisation)}` : '',
      details?.birthday ? `BDAY:${escapeValue(details.birthday)}` : '',
      notes ? `NOTE:${escapeValue(notes)}` : '',
      details?.address ? `ADR:;;${escapeValue(details.address)};;;;` : '',
      tags.length > 0 ? `CATEGORIES:${tags.join(',')}` : '',
      'END:VCARD',
    ];
    for (const line of lines) if (line) text += foldLine(line);
  }
  return text;
}
