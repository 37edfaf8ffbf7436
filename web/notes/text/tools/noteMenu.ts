// The note tools the note menu reaches: the outline in the details sidebar and the version history.

import type { MenuItem } from '../../../core/overlays/menu';
import { chooseDetailsTab } from '../../../core/workspace/Details';
import { detailsOpen } from '../../../core/workspace/store';
import { showVersionHistory } from './VersionHistory';

export function noteToolMenuItems(note: string): MenuItem[] {
  return [
    {
      id: 'outline',
      label: 'Outline',
      run: () => {
        chooseDetailsTab('outline', note);
        detailsOpen.value = true;
      },
    },
    { id: 'history', label: 'History', run: () => showVersionHistory(note) },
  ];
}
