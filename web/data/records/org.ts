// Organization pages.

import { commonRule, pageTitle } from './common';
import { groupKeys, handle, importFilled, multiValue, recordSource } from './contact-fields';
import { anyText, integer, oneOf, recordId, shape, text, type Rule } from './validate';

export const ORG_KINDS = ['Company', 'Sole proprietor', 'Public body', 'Own company'] as const;

const orgFields = shape({
  required: { folder: recordId, handle },
  optional: {
    short: anyText,
    kind: oneOf(ORG_KINDS),
    taxId: anyText,
    website: anyText,
    emails: multiValue,
    phones: multiValue,
    addresses: multiValue,
    groups: groupKeys,
    groupsOff: groupKeys,
    iban: text({ max: 40 }),
    source: recordSource,
    importId: anyText,
    importFilled,
    paymentTerms: integer(0, 365),
    // One of the settings categories; which ones is the operations' concern.
    defaultCategory: anyText,
    related: recordId,
  },
});

export const orgRules: Rule[] = [commonRule(pageTitle), orgFields];
