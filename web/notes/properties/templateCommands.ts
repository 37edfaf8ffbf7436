// "New contact from {name}" for each template, in the palette's Create group:
// the typed text names the new contact, else the template's name does.

import type { PaletteCommand } from '../../core/palette/commands';
import { router } from '../../core/router';
import { tabs } from '../../core/workspace/store';
import { memberFolder } from '../../data/ops/folderRules';
import { appState } from '../../data/state/app';
import type { WorkspaceState } from '../../data/types';
import { NOTES_ROOT, notesFolderBySlug } from '../tree/rows';
import { notebookResources } from '../text/resources';
import { send } from './send';

/** The folder shown by the route, else the current contact's folder, else the notes inbox. */
export function currentNotesFolder(s: WorkspaceState): string {
  const loc = router.loc.peek();
  const slug = loc.route.kind === 'page' ? loc.route.params.folder : undefined;
  const shown = slug ? notesFolderBySlug(s, slug) : undefined;
  if (shown) return shown.id;
  const note = tabs.peek().pane1Note;
  const rec = note ? s.recs.get(note) : undefined;
  return (rec && memberFolder(rec)) || NOTES_ROOT;
}

export function templateCommands(): PaletteCommand[] {
  return notebookResources.peek().templates.map((template) => ({
    id: `template:${template.id}`,
    label: `New contact from ${template.name}`,
    group: 'Create',
    takesArg: true,
    icon: 'plus',
    run: async (arg: string) => {
      const s = appState.state.peek();
      const args = { type: 'note', title: arg.trim() || template.name, body: template.body, folder: currentNotesFolder(s) };
      const sent = await send('page.create', args, 'Could not create the contact', { nav: true });
      if (!sent.ok) throw new Error(sent.message);
    },
  }));
}
