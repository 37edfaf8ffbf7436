// Note properties: the typed named values of a note's body facet. In this
// edition they also carry the contact details and the interactions.

import { isDay } from '../clock';
import { isObject, own } from '../objects';

export const MAX_PROPERTIES = 100;
export const DETAILS_PROPERTY_ID = 'kesto-product-details';
export const DETAILS_PROPERTY_NAME = 'Record details';
export const INTERACTION_PREFIX = 'contact-interaction-';

const TOO_MANY_PROPERTIES = 'A note can have up to 100 properties';
const BAD_PROPERTY_NAME = 'Give each property a unique name, up to 80 characters';
const BAD_PROPERTY_VALUE = 'Enter a valid property value';

function validValue(type: unknown, value: unknown): boolean {
  switch (type) {
    case 'text':
      return typeof value === 'string' && value.length <= 4000;
    case 'number':
      return typeof value === 'number' && Number.isFinite(value);
    case 'checkbox':
      return typeof value === 'boolean';
    case 'date':
      return isDay(value);
    default:
      return false;
  }
}

/** The first rule a property list breaks, as its message, or null when the list is valid. */
export function checkNoteProperties(list: unknown): string | null {
  if (!Array.isArray(list) || list.length > MAX_PROPERTIES) return TOO_MANY_PROPERTIES;
  const ids = new Set<string>();
  const names = new Set<string>();
  for (const entry of list) {
    if (!isObject(entry)) return BAD_PROPERTY_NAME;
    const id = own(entry, 'id');
    const name = own(entry, 'name');
    if (typeof id !== 'string' || id.length > 80 || ids.has(id)) return BAD_PROPERTY_NAME;
    if (typeof name !== 'string' || name.length > 80) return BAD_PROPERTY_NAME;
    const key = name.trim().toLowerCase();
    if (!key || names.has(key)) return BAD_PROPERTY_NAME;
    ids.add(id);
    names.add(key);
    if (!validValue(own(entry, 'type'), own(entry, 'value'))) return BAD_PROPERTY_VALUE;
  }
  return null;
}
