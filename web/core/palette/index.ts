/** The search palette: installed once; the workspace mounts its layer. */
import { paletteOpener } from '../workspace/store';
import { commandSources } from './commands';
import { installPickerSearch } from './pickerSearch';
import { openPalette } from './store';
import { creationCommands, pageCommands, workspaceCommands } from './workspaceCommands';

export { PaletteLayer } from './Palette';
export { openPalette, closePalette, paletteOpen } from './store';
export { commandSources, type PaletteCommand } from './commands';

export function installPalette(): void {
  commandSources.push(creationCommands, workspaceCommands, pageCommands);
  paletteOpener.value = () => openPalette('all');
  installPickerSearch();
}
