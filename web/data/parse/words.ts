// The bilingual word tables of typed dates and quick-add sentences (English and
// Slovenian side by side). Keys are lower case; lookups lower-case the word first.

import type { Repeat } from '../types';

/** Weekday words → 0 for Sunday to 6 for Saturday. */
export const WEEKDAYS: ReadonlyMap<string, number> = new Map([
  ...['sun', 'sunday', 'ned', 'nedelja'].map((w) => [w, 0] as const),
  ...['mon', 'monday', 'pon', 'ponedeljek'].map((w) => [w, 1] as const),
  ...['tue', 'tues', 'tuesday', 'tor', 'torek'].map((w) => [w, 2] as const),
  ...['wed', 'wednesday', 'sre', 'sreda'].map((w) => [w, 3] as const),
  ...['thu', 'thur', 'thurs', 'thursday', 'čet', 'cet', 'četrtek', 'cetrtek'].map((w) => [w, 4] as const),
  ...['fri', 'friday', 'pet', 'petek'].map((w) => [w, 5] as const),
  ...['sat', 'saturday', 'sob', 'sobota'].map((w) => [w, 6] as const),
]);

/** Month words → 1 to 12. */
export const MONTHS: ReadonlyMap<string, number> = new Map([
  ...['jan', 'january', 'januar'].map((w) => [w, 1] as const),
  ...['feb', 'february', 'februar'].map((w) => [w, 2] as const),
  ...['mar', 'march', 'marec'].map((w) => [w, 3] as const),
  ...['apr', 'april'].map((w) => [w, 4] as const),
  ...['may', 'maj'].map((w) => [w, 5] as const),
  ...['jun', 'june', 'junij'].map((w) => [w, 6] as const),
  ...['jul', 'july', 'julij'].map((w) => [w, 7] as const),
  ...['aug', 'august', 'avg', 'avgust'].map((w) => [w, 8] as const),
  ...['sep', 'sept', 'september'].map((w) => [w, 9] as const),
  ...['oct', 'october', 'okt', 'oktober'].map((w) => [w, 10] as const),
  ...['nov', 'november'].map((w) => [w, 11] as const),
  ...['dec', 'december'].map((w) => [w, 12] as const),
]);

export const REPEAT_WORDS: ReadonlyMap<string, Repeat> = new Map([
  ...['day', 'daily', 'dan'].map((w) => [w, 'daily'] as const),
  ...['week', 'weekly', 'teden'].map((w) => [w, 'weekly'] as const),
  ...['month', 'monthly', 'mesec'].map((w) => [w, 'monthly'] as const),
  ...['year', 'yearly', 'leto'].map((w) => [w, 'yearly'] as const),
]);

/** Duration unit words → minutes per unit. */
export const DURATION_UNITS: ReadonlyMap<string, number> = new Map([
  ...['h', 'hour', 'hours', 'ur'].map((w) => [w, 60] as const),
  ...['m', 'min', 'mins', 'minutes'].map((w) => [w, 1] as const),
  ...['d', 'day', 'days'].map((w) => [w, 1440] as const),
]);
