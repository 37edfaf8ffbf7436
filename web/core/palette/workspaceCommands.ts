/** The commands every window offers in the palette: creating, going places and the workspace's own actions. */
import { dispatch } from '../../data/pipeline';
import { folderByRole } from '../../data/model/workspace';
import { routes } from '../../data/model/routes';
import { pageActions } from '../../contacts/pageActions';
import { router } from '../router';
import {
  allContacts, choosePanel, focusMode, helpOpen, newTab, openNote, setFocusMode, showSettings, toggleSidebar, toggleSplit,
} from '../workspace/store';
import { state } from '../workspace/data';
import type { PaletteCommand } from './commands';

const REFUSED = 'Could not save. Your text is still here.';

/** Runs an operation quietly; rejects with its message so the palette can show it. */
export async function quietly(op: string, args: Record<string, unknown>): Promise<string> {
  let message = '';
  const result = await dispatch(op, args, { quiet: true, onError: (error) => (message = error.message) });
  if (!result) throw new Error(message || REFUSED);
  const created = result.changes.find((change) => change.kind === 'rec' && change.before === null);
  return created?.id ?? '';
}

async function createNote(name: string): Promise<void> {
  const folder = folderByRole(state.peek(), 'inbox')?.id;
  const id = await quietly('page.create', { type: 'note', title: name.trim() || 'Untitled', body: '', ...(folder ? { folder } : {}) });
  if (id) await openNote(id);
}

async function createFolder(name: string): Promise<void> {
  const id = await quietly('folder.create', { tree: 'notes', title: name.trim() });
  if (id) router.go(routes.folder('notes', id.slice(id.indexOf(':') + 1)));
}

export function creationCommands(): PaletteCommand[] {
  return [
    { id: 'create.note', label: 'New contact', group: 'Create', takesArg: true, keywords: 'write capture add', kbd: 'Ctrl+N', icon: 'note', run: createNote },
    { id: 'create.folder', label: 'New folder', group: 'Create', takesArg: true, icon: 'folder-plus', run: createFolder },
  ];
}

export function workspaceCommands(): PaletteCommand[] {
  const command = (id: string, label: string, run: () => unknown, extra: Partial<PaletteCommand> = {}): PaletteCommand => ({
    id, label, group: 'Commands', run: () => void run(), ...extra,
  });
  return [
    command('go.all', 'All contacts', allContacts, { group: 'Go to', icon: 'note' }),
    command('settings', 'Settings', () => void showSettings(), { icon: 'cog', kbd: 'Ctrl+,' }),
    command('help', 'Keyboard shortcuts', () => (helpOpen.value = true), { icon: 'keyboard', kbd: 'F1' }),
    command('new-tab', 'New tab', () => void newTab(), { kbd: 'Ctrl+T' }),
    command('split', 'Toggle split view', () => void toggleSplit()),
    command('focus-mode', 'Toggle focus mode', () => setFocusMode(!focusMode.peek())),
    command('navigation', 'Toggle left sidebar', toggleSidebar, { icon: 'sidebar' }),
    command('files', 'Open Files', () => choosePanel('files', true), { icon: 'folder' }),
    command('recent', 'Open Recent', () => choosePanel('recent', true), { icon: 'history' }),
    command('bookmarks', 'Open Bookmarks', () => choosePanel('bookmarks', true), { icon: 'bookmark' }),
  ];
}

/** The actions the shown page publishes, as commands. */
export function pageCommands(): PaletteCommand[] {
  return [...pageActions.peek().values()].flat().map((action) => ({
    id: `page.${action.id}`,
    label: action.label,
    group: 'Commands' as const,
    ...(action.icon ? { icon: action.icon } : {}),
    run: () => action.run(),
  }));
}
