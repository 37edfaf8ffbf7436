// Fields persons and orgs share: multi-value lists, groups, import marks.

import { isObject, own } from '../objects';
import { all, anyText, bool, list, oneOf, problem, shape, text, type Rule } from './validate';

export const MAX_MULTI_VALUES = 20;
export const MAX_MULTI_LABEL = 40;
export const MAX_MULTI_VALUE = 500;
export const RECORD_SOURCES = ['manual', 'import', 'mail'] as const;
export const HANDLE_PATTERN = /^[a-z0-9][a-z0-9-]*$/;

const onePrimary: Rule = (value, path, out) => {
  if (!Array.isArray(value)) return;
  const primaries = value.filter((entry) => isObject(entry) && own(entry, 'pref') === true).length;
  if (primaries > 1) problem(out, path, 'only one entry can be primary');
};

/** Emails, phones, addresses, urls: up to 20 entries, at most one primary. */
export const multiValue: Rule = all(
  list(
    shape({
      required: { value: text({ min: 1, max: MAX_MULTI_VALUE }) },
      optional: { label: text({ max: MAX_MULTI_LABEL }), pref: bool },
    }),
    MAX_MULTI_VALUES,
  ),
  onePrimary,
);

export const groupKeys: Rule = list(text({ pattern: /^[a-z][a-z0-9-]{0,23}$/, form: "isn't a group key" }));

export const handle = text({ pattern: HANDLE_PATTERN, form: 'must be lower-case letters, digits and dashes' });

export const importFilled = shape({ required: { importId: anyText, fields: list(anyText) } });

export const recordSource = oneOf(RECORD_SOURCES);
