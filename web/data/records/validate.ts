// A small validator kit. A rule inspects one value and appends problems as
// "dotted.path: reason"; it never changes the value.

import { isDay } from '../clock';
import { ID_PATTERN } from '../model/ids';
import { isObject, own } from '../objects';

export type Rule = (value: unknown, path: string, out: string[]) => void;

const DATE_TIME = /^\d{4}-\d{2}-\d{2}(T\d{2}:\d{2}(:\d{2})?)?$/;

function at(path: string, key: string | number): string {
  return path ? `${path}.${key}` : String(key);
}

export function problem(out: string[], path: string, reason: string): void {
  out.push(path ? `${path}: ${reason}` : reason);
}

interface TextOptions {
  min?: number;
  max?: number;
  pattern?: RegExp;
  /** The reason given when the pattern does not match. */
  form?: string;
}

export function text(options: TextOptions = {}): Rule {
  const { min = 0, max, pattern, form = 'has an invalid form' } = options;
  return (value, path, out) => {
    if (typeof value !== 'string') return problem(out, path, 'must be a string');
    if (value.length < min) return problem(out, path, min === 1 ? 'must not be empty' : `must be at least ${min} characters`);
    if (max !== undefined && value.length > max) return problem(out, path, `must be at most ${max} characters`);
    if (pattern && !pattern.test(value)) problem(out, path, form);
  };
}

export const anyText = text();
export const nonEmptyText = text({ min: 1 });
export const recordId = text({ pattern: ID_PATTERN, form: "isn't a valid id" });
export const dateTime = text({ pattern: DATE_TIME, form: "isn't a date-time" });

export const day: Rule = (value, path, out) => {
  if (typeof value !== 'string') return problem(out, path, 'must be a string');
  if (!isDay(value)) problem(out, path, "isn't a day");
};

export const bool: Rule = (value, path, out) => {
  if (typeof value !== 'boolean') problem(out, path, 'must be true or false');
};

export const finiteNumber: Rule = (value, path, out) => {
  if (typeof value !== 'number' || !Number.isFinite(value)) problem(out, path, 'must be a number');
};

export function integer(min?: number, max?: number): Rule {
  return (value, path, out) => {
    if (typeof value !== 'number' || !Number.isInteger(value)) return problem(out, path, 'must be a whole number');
    if (min !== undefined && max !== undefined && (value < min || value > max)) {
      return problem(out, path, `must be from ${min} to ${max}`);
    }
    if (min !== undefined && value < min) problem(out, path, `must be at least ${min}`);
  };
}

export function oneOf(values: readonly (string | boolean)[]): Rule {
  const allowed = new Set<unknown>(values);
  return (value, path, out) => {
    if (!allowed.has(value)) problem(out, path, `must be one of ${values.join(', ')}`);
  };
}

export function nullable(rule: Rule): Rule {
  return (value, path, out) => {
    if (value !== null) rule(value, path, out);
  };
}

export function list(entry: Rule, max?: number): Rule {
  return (value, path, out) => {
    if (!Array.isArray(value)) return problem(out, path, 'must be a list');
    if (max !== undefined && value.length > max) return problem(out, path, `must have at most ${max} entries`);
    value.forEach((item, i) => entry(item, at(path, i), out));
  };
}

/** Any value at all (named so that the field is documented, not checked). */
export const anything: Rule = () => {};

export interface Shape {
  /** Fields that must be present. */
  required?: Record<string, Rule>;
  /** Fields checked when present; null counts as absent. */
  optional?: Record<string, Rule>;
}

/**
 * The rule of an open object: named fields are checked, other fields are
 * kept and never rejected.
 */
export function shape(fields: Shape): Rule {
  const required = Object.entries(fields.required ?? {});
  const optional = Object.entries(fields.optional ?? {});
  return (value, path, out) => {
    if (!isObject(value)) return problem(out, path, 'must be an object');
    for (const [key, rule] of required) {
      const field = own(value, key);
      if (field === undefined) problem(out, at(path, key), 'is required');
      else rule(field, at(path, key), out);
    }
    for (const [key, rule] of optional) {
      const field = own(value, key);
      if (field !== undefined && field !== null) rule(field, at(path, key), out);
    }
  };
}

/** Runs several rules on one value, stopping after the first that reports. */
export function all(...rules: Rule[]): Rule {
  return (value, path, out) => {
    for (const rule of rules) {
      const before = out.length;
      rule(value, path, out);
      if (out.length > before) return;
    }
  };
}
