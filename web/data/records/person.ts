// Person pages: the people the user keeps in touch with, "person:me" among them.

import { isDay } from '../clock';
import { commonRule, pageTitle } from './common';
import { groupKeys, handle, importFilled, multiValue, recordSource } from './contact-fields';
import {
  anyText, bool, day, integer, list, oneOf, problem, recordId, shape, text, type Rule,
} from './validate';

export const CONTACT_CHANNELS = ['WhatsApp', 'Viber', 'Email', 'SMS'] as const;
export const KEEP_IN_TOUCH = ['2w', '1m', '3m', '6m', '1y'] as const;
export const DATE_KINDS = ['anniversary', 'nameday', 'other'] as const;
export const RELATION_KINDS = [
  'partner', 'parent', 'child', 'sibling', 'relative', 'friend', 'colleague',
  'manager', 'report', 'introducedBy', 'introduced', 'other',
] as const;
export const MAX_HOW_WE_MET = 500;
const NOT_A_BIRTHDAY = "isn't a date (write 2026-03-14, or --03-14 without the year)";

/** A day, or a yearless day "--MM-DD" naming a real day (29 February allowed). */
export function isBirthday(value: unknown): boolean {
  if (typeof value !== 'string') return false;
  // 2000 is a leap year, so a yearless 29 February passes.
  if (/^--\d{2}-\d{2}$/.test(value)) return isDay(`2000${value.slice(1)}`);
  return isDay(value);
}

const birthday: Rule = (value, path, out) => {
  if (!isBirthday(value)) problem(out, path, NOT_A_BIRTHDAY);
};

const personFields = shape({
  required: { folder: recordId, handle, tags: list(anyText) },
  optional: {
    isYou: bool,
    org: recordId,
    role: anyText,
    language: anyText,
    country: anyText,
    channel: oneOf(CONTACT_CHANNELS),
    emails: multiValue,
    phones: multiValue,
    addresses: multiValue,
    urls: multiValue,
    groups: groupKeys,
    groupsOff: groupKeys,
    iban: text({ max: 40 }),
    firstName: text({ max: 200 }),
    lastName: text({ max: 200 }),
    nickname: text({ max: 200 }),
    pronouns: text({ max: 40 }),
    otherOrgs: list(shape({ required: { org: recordId }, optional: { role: anyText } }), 20),
    birthday,
    metOn: birthday,
    dates: list(
      shape({ required: { kind: oneOf(DATE_KINDS), date: birthday }, optional: { label: text({ max: 40 }) } }),
      20,
    ),
    relations: list(
      shape({
        required: { kind: oneOf(RELATION_KINDS) },
        optional: { to: recordId, name: text({ max: 200 }), label: text({ max: 40 }) },
      }),
      50,
    ),
    howWeMet: text({ max: MAX_HOW_WE_MET }),
    keepInTouch: oneOf(KEEP_IN_TOUCH),
    lastTouch: day,
    billingAddress: text({ max: 500 }),
    rate: integer(),
    paymentTerms: integer(0, 365),
    importNote: text({ max: 5000 }),
    source: recordSource,
    importId: anyText,
    importFilled,
  },
});

export const personRules: Rule[] = [commonRule(pageTitle), personFields];
