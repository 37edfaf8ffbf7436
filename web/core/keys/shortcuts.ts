/** The workspace's fixed shortcut table and the reference list shown in the keyboard help. */
import { IS_APPLE, shortcutCombo } from './combo';

export type ShortcutGroup = 'Workspace' | 'Navigation' | 'Tabs & panes' | 'Editing' | 'Formatting' | 'Lists & menus';

export const SHORTCUT_GROUPS: ShortcutGroup[] = [
  'Workspace',
  'Navigation',
  'Tabs & panes',
  'Editing',
  'Formatting',
  'Lists & menus',
];

export interface Shortcut {
  id: string;
  label: string;
  key: string;
  group: ShortcutGroup;
  aliases?: string[];
}

export const SHORTCUTS: readonly Shortcut[] = [
  { id: 'settings', label: 'Open Settings', key: 'Mod-,', group: 'Workspace' },
  { id: 'help', label: 'Keyboard shortcuts', key: 'F1', group: 'Workspace' },
  { id: 'search', label: 'Search contacts and commands', key: 'Mod-k', group: 'Workspace' },
  { id: 'new-note', label: 'New contact in the active pane', key: 'Mod-n', group: 'Workspace', aliases: ['Mod-Shift-n'] },
  { id: 'new-tab', label: 'New tab in the active pane', key: 'Mod-t', group: 'Tabs & panes' },
  { id: 'close-tab', label: 'Close active tab', key: 'Mod-w', group: 'Tabs & panes' },
  { id: 'next-tab', label: 'Next tab', key: 'Mod-Tab', group: 'Tabs & panes' },
  { id: 'previous-tab', label: 'Previous tab', key: 'Mod-Shift-Tab', group: 'Tabs & panes' },
  { id: 'split', label: 'Toggle split view', key: 'Mod-Shift-\\', group: 'Tabs & panes' },
  { id: 'pane-1', label: 'Focus pane 1', key: 'Mod-1', group: 'Tabs & panes' },
  { id: 'pane-2', label: 'Focus pane 2', key: 'Mod-2', group: 'Tabs & panes' },
  { id: 'pane-3', label: 'Focus pane 3', key: 'Mod-3', group: 'Tabs & panes' },
  { id: 'focus-mode', label: 'Toggle focus mode', key: 'Mod-Alt-Shift-f', group: 'Navigation' },
  { id: 'navigation', label: 'Toggle left sidebar', key: 'Mod-\\', group: 'Navigation' },
  { id: 'details', label: 'Toggle right sidebar', key: 'Mod-Alt-\\', group: 'Navigation' },
  { id: 'files', label: 'Open Files and focus search', key: 'Mod-Shift-e', group: 'Navigation' },
  { id: 'recent', label: 'Open Recent and focus search', key: 'Mod-Shift-r', group: 'Navigation' },
  { id: 'bookmarks', label: 'Open Bookmarks and focus search', key: 'Mod-Shift-b', group: 'Navigation' },
  { id: 'all-notes', label: 'Open All contacts', key: 'Mod-Alt-a', group: 'Navigation' },
  { id: 'region-next', label: 'Focus next app region', key: 'F6', group: 'Navigation' },
  { id: 'region-previous', label: 'Focus previous app region', key: 'Shift-F6', group: 'Navigation' },
  { id: 'rename', label: 'Edit the active contact title', key: 'F2', group: 'Editing' },
  { id: 'undo', label: 'Undo', key: 'Mod-z', group: 'Editing' },
  { id: 'redo', label: 'Redo', key: 'Mod-Shift-z', group: 'Editing', aliases: ['Mod-y'] },
];

const BY_COMBO = new Map<string, Shortcut>();
for (const shortcut of SHORTCUTS) {
  for (const written of [shortcut.key, ...(shortcut.aliases ?? [])]) BY_COMBO.set(shortcutCombo(written), shortcut);
}

/** The shortcut bound to a normalised combination, if any. */
export function shortcutFor(combo: string): Shortcut | undefined {
  return BY_COMBO.get(combo);
}

export interface ReferenceRow {
  label: string;
  keys: string;
}

/** Keys that are not shortcuts of their own but every user should know. */
export function referenceList(apple = IS_APPLE): ReferenceRow[] {
  const mod = apple ? '⌘' : 'Ctrl';
  return [
    { label: 'Lock protected vault', keys: `${mod} + Shift + L` },
    { label: 'Move focus / move back', keys: 'Tab / Shift + Tab' },
    { label: 'Move through a list or menu', keys: '↑ ↓ · Home / End' },
    { label: 'Open focused item / activate button', keys: 'Enter / Space' },
    { label: 'Actions for focused entry', keys: 'Shift + F10 / Menu key' },
    { label: 'Select note / extend selection', keys: 'Space / Shift + Space' },
    { label: 'Focus selected contact actions', keys: 'Alt + Enter' },
    { label: 'Reorder tab', keys: 'Alt + Shift + ← / →' },
    { label: 'Move tab to another pane', keys: 'Shift + F10 → menu' },
    { label: 'Reorder bookmark or folder entry', keys: 'Alt + ↑ / ↓' },
    { label: 'Reorder rail tool / switch rail area', keys: 'Alt + Shift + ↑ ↓ / ← →' },
    { label: 'Close top menu or cancel edit', keys: 'Escape' },
  ];
}
