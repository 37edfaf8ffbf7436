// Place pages: homes and rentals, tagged with #tag.

import type { LabelColor, PlaceKind } from '../types';
import { commonRule, pageTitle } from './common';
import {
  all, anyText, bool, day, finiteNumber, integer, list, oneOf, problem, recordId, shape, text, type Rule,
} from './validate';

/** The nine label colours, in their fixed order. */
export const LABEL_COLORS = ['blue', 'plum', 'crimson', 'brown', 'teal', 'orange', 'amber', 'green', 'gray'] as const;
export const PLACE_KINDS = ['Short-term rental', 'Long-term rental', 'Home', 'Other'] as const;
export const TAG_PATTERN = /^[a-z][a-z0-9-]*$/;

/** The fields a new place starts with. */
export function placeDefaults() {
  return {
    kind: 'Other' as PlaceKind,
    address: '',
    color: 'gray' as LabelColor,
    sharedMeters: false,
    utilitiesToTenant: false,
    units: [] as { unit: string; person: string }[],
    readings: [] as { id: string; unit: string; date: string; liters: number }[],
    monthlyBills: [] as string[],
  };
}

export const tag = text({ pattern: TAG_PATTERN, form: 'must start with a letter; then letters, digits and dashes' });

const liters: Rule = all(finiteNumber, (value, path, out) => {
  if ((value as number) < 0) problem(out, path, 'must be at least 0');
});

const placeFields = shape({
  required: {
    folder: recordId,
    tag,
    kind: oneOf(PLACE_KINDS),
    address: anyText,
    color: oneOf(LABEL_COLORS),
    sharedMeters: bool,
    utilitiesToTenant: bool,
    units: list(shape({ required: { unit: anyText, person: anyText } })),
    readings: list(shape({ required: { id: anyText, unit: anyText, date: day, liters } })),
    monthlyBills: list(anyText),
  },
  optional: { touristTax: shape({ required: { adult: integer(), child: integer() } }) },
});

export const placeRules: Rule[] = [commonRule(pageTitle), placeFields];
