// Fields every record has, and the reminder entries records may carry.

import { isObject, own } from '../objects';
import {
  all, anyText, bool, dateTime, integer, list, nonEmptyText, nullable, oneOf, problem, recordId, shape, text,
  type Rule,
} from './validate';

export const pageTitle: Rule = nullable(text({ max: 300 }));

// Keys must be unique within the record's list.
const uniqueKeys: Rule = (value, path, out) => {
  if (!Array.isArray(value)) return;
  const seen = new Set<unknown>();
  value.forEach((entry, i) => {
    if (!isObject(entry)) return;
    const key = own(entry, 'key');
    if (seen.has(key)) problem(out, `${path}.${i}.key`, 'is used twice');
    seen.add(key);
  });
};

/** The rule every record's reminder list meets: entries with a non-empty key. */
const reminderKeys: Rule = all(list(shape({ required: { key: nonEmptyText } })), uniqueKeys);

/**
 * The common fields. Items have their own title and reminder rules; the
 * settings record's `reminders` is an options object (remindersRule null).
 */
export function commonRule(titleRule: Rule, remindersRule: Rule | null = reminderKeys): Rule {
  return shape({
    required: {
      id: recordId,
      type: anyText,
      slug: text({ min: 1, max: 200 }),
      title: titleRule,
      aliases: list(anyText),
      archived: nullable(dateTime),
      created: dateTime,
      createdBy: anyText,
      updated: dateTime,
      updatedBy: anyText,
    },
    optional: remindersRule ? { ids: list(recordId), reminders: remindersRule } : { ids: list(recordId) },
  });
}

const exactlyOneWhen: Rule = (value, path, out) => {
  if (!isObject(value)) return;
  const hasAt = own(value, 'at') !== undefined && own(value, 'at') !== null;
  const hasOffset = own(value, 'offset') !== undefined && own(value, 'offset') !== null;
  if (hasAt === hasOffset) problem(out, path, 'needs exactly one of at or offset');
};

const reminderEntry: Rule = all(
  shape({
    required: { key: nonEmptyText },
    optional: {
      at: dateTime,
      offset: integer(),
      from: oneOf(['time', 'deadline']),
      label: text({ max: 80 }),
      fired: dateTime,
      snoozed: dateTime,
      handled: dateTime,
      accept: bool,
      by: anyText,
    },
  }),
  exactlyOneWhen,
);

/** The full rule of an item's reminders facet. */
export const reminderList: Rule = all(list(reminderEntry), uniqueKeys);
