// The window's drop target definitions, by id.

import type { TargetDefinition } from './types';

const definitions = new Map<string, TargetDefinition>();

/** Adds each definition unless its id is already registered (views may register on every mount). */
export function registerTargets(list: readonly TargetDefinition[]): void {
  for (const definition of list) if (!definitions.has(definition.id)) definitions.set(definition.id, definition);
}

export function targetById(id: string | undefined): TargetDefinition | undefined {
  return id === undefined ? undefined : definitions.get(id);
}

/** The registered definitions among the ids, in their order. */
export function targetsById(ids: readonly string[]): TargetDefinition[] {
  return ids.flatMap((id) => definitions.get(id) ?? []);
}

/** For tests: forget a definition. */
export function unregisterTarget(id: string): void {
  definitions.delete(id);
}
