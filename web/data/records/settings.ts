// The one settings record, "settings:main".

import { commonRule, pageTitle } from './common';
import { anyText, anything, bool, integer, list, shape, text, type Rule } from './validate';

export const SETTINGS_ID = 'settings:main';

/** The fields of the settings record a new workspace starts with. */
export function settingsDefaults() {
  return {
    business: { name: '', owner: '', address: '', email: '', phone: '', iban: '', bic: '', taxNo: '', regNo: '' },
    vatNote: '',
    paymentTerms: 7,
    ddv: { threshold: 6_000_000, countRent: true },
    touristTaxPayment: { recipient: '', iban: '', reference: '', purpose: 'OTHR' },
    templates: [] as unknown[],
    categories: ['Design & consulting', 'Cleaning', 'Rent', 'Short-term stay', 'Other'],
    reminders: { lockScreenSafe: true },
  };
}

const business = shape({
  required: Object.fromEntries(
    ['name', 'owner', 'address', 'email', 'phone', 'iban', 'bic', 'taxNo', 'regNo'].map((key) => [key, anyText]),
  ),
});

const settingsFields = shape({
  required: {
    business,
    vatNote: anyText,
    paymentTerms: integer(),
    ddv: shape({ required: { threshold: integer(), countRent: bool } }),
    touristTaxPayment: shape({
      required: { recipient: anyText, iban: anyText, reference: anyText, purpose: anyText },
    }),
    templates: list(anything),
    categories: list(anyText),
    reminders: shape({ required: { lockScreenSafe: bool } }),
  },
  optional: {
    groups: list(
      shape({
        required: { key: anyText, label: text({ min: 1, max: 40 }), rank: anything, auto: anything },
        optional: { hidden: anything },
      }),
    ),
    imports: list(
      shape({
        required: { id: anyText, at: anyText, actor: anyText, created: anything, merged: anything },
        optional: { undone: anything },
      }),
    ),
  },
});

export const settingsRules: Rule[] = [commonRule(pageTitle, null), settingsFields];
