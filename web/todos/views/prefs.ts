// The page's stored preferences: layout and group mode per view, and the
// collapse flags of groups, board Done columns and the done projects.

import { pref, setPref } from '../../core/workspace/data';
import { isGroupMode, type GroupMode } from './groups';

type Layout = 'list' | 'board';

const map = (key: string): Record<string, unknown> => {
  const value = pref(key);
  return value && typeof value === 'object' && !Array.isArray(value) ? (value as Record<string, unknown>) : {};
};

export function storedLayout(viewKey: string): Layout {
  return map('todos.layout')[viewKey] === 'board' ? 'board' : 'list';
}

export function storeLayout(viewKey: string, layout: Layout): void {
  setPref('todos.layout', { ...map('todos.layout'), [viewKey]: layout });
}

export function storedGroup(viewKey: string): GroupMode | undefined {
  const value = map('todos.group')[viewKey];
  return isGroupMode(value) ? value : undefined;
}

export function storeGroup(viewKey: string, mode: GroupMode): void {
  setPref('todos.group', { ...map('todos.group'), [viewKey]: mode });
}

/** A collapse flag; absent flags take the default. */
export function isCollapsed(key: string, byDefault = false): boolean {
  const value = map('collapsed')[key];
  return typeof value === 'boolean' ? value : byDefault;
}

export function setCollapsed(key: string, collapsed: boolean): void {
  setPref('collapsed', { ...map('collapsed'), [key]: collapsed });
}
