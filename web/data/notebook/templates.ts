// Named note texts from which new notes start.

import { isObject, own } from '../objects';
import { isName, isResourceId, isText } from './common';

export const MAX_TEMPLATES = 100;
const INVALID_TEMPLATE = 'Invalid template';

export interface Template {
  id: string;
  name: string;
  body: string;
  [key: string]: unknown;
}

export function checkTemplate(value: unknown): string | null {
  if (
    !isObject(value) ||
    !isResourceId(own(value, 'id')) ||
    !isName(own(value, 'name'), 100) ||
    !isText(own(value, 'body'), 500_000)
  ) {
    return INVALID_TEMPLATE;
  }
  return null;
}

export function checkTemplates(list: readonly unknown[]): string | null {
  for (const entry of list) {
    const problem = checkTemplate(entry);
    if (problem) return problem;
  }
  return null;
}
