/** Note windows in a real page: the workspace's "Open in new window" hands this window's key over. */
import { effect } from '@preact/signals';
import { workspace } from '../../data';
import { route } from '../../data/model/naming';
import type { LockScreenModel } from '../../vault/lockScreen/model';
import type { VaultSession } from '../../vault/session/session';
import { pageAddress } from '../../vault/windows/address';
import { canCoordinate } from '../../vault/windows/channel';
import { NoteWindows } from '../../vault/windows/noteWindows';
import { router } from '../router';
import { setNoteWindowOpener } from './desktop';
import { ready } from './store';

export function connectNoteWindows(session: VaultSession, screen: LockScreenModel): NoteWindows {
  const windows = new NoteWindows(session, {
    address: pageAddress,
    locks: () => (canCoordinate() ? navigator.locks : null),
    openPopup: (url, name, features) => window.open(url, name, features),
    workspaceReady: () => ready.peek(),
    showNote: (id) => {
      const state = workspace.state();
      const rec = state?.recs.get(id);
      // The contact's own panel, as the workspace opened it: not the library with the contact selected.
      if (rec && state) router.go(`${route(rec, state)}?view=pane`, { replace: true });
    },
  });
  if (windows.joining !== null) screen.joinOpener = () => windows.joinOpener();
  // A reloaded window of a session rejoins it once its vault is open again.
  effect(() => {
    if (session.unlocked.value && !windows.session) windows.rejoin();
  });
  addEventListener('pagehide', () => windows.leave());
  // Without BroadcastChannel or Web Locks the first window keeps working alone.
  setNoteWindowOpener(canCoordinate() ? async (id) => void (await windows.openNoteWindow(id)) : undefined);
  return windows;
}
