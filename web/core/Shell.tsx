/** The unlocked window: connects the data pipeline to the shell and shows the workspace. */
import { setWorkspaceUi, workspace } from '../data/pipeline';
import { useBackups, useVault } from '../vault';
import { router } from './router';
import { services, undoVersion } from './services';
import { toast } from './overlays/toasts';
import { Workspace } from './workspace/Workspace';
import { computed, effect } from '@preact/signals';
import { useEffect, useMemo } from 'preact/hooks';

let inFlight = 0;

/** Plugs toasts, navigation, the write tracker and undo state into the data layer. */
export function connectData(): () => void {
  setWorkspaceUi({
    toast: (t) => {
      const options: Parameters<typeof toast>[1] = {};
      if (t.tone === 'error') options.tone = 'error';
      if (t.name) options.name = t.name;
      if (t.undo) options.undo = t.undo;
      toast(t.text, options);
    },
    navigate: (route) => router.go(route),
    route: () => router.hash.peek(),
    track: (work) => {
      inFlight += 1;
      return work.finally(() => (inFlight -= 1));
    },
    blur: () => {
      const active = document.activeElement;
      if (active instanceof HTMLElement) active.blur();
    },
  });
  services.writing = () => inFlight > 0;
  services.undo = {
    isTop: (tx) => workspace.undoStack.isTop(tx),
    undo: (tx) => workspace.undo(tx),
    redo: () => workspace.redo(),
  };
  return effect(() => {
    undoVersion.value = workspace.undoStack.version.value;
  });
}

export function Shell() {
  const vault = useVault();
  // The vault covers the workspace while a dialog of its own is up or while it locks.
  const inert = useMemo(() => computed(() => vault.inert.value || vault.locking.value), [vault]);
  const backups = useBackups();
  useEffect(() => void backups?.backups.checkUndoable(), [backups]);
  const settings = backups && {
    onexport: () => backups.backups.exportBackup(false),
    onimport: () => backups.restore.openRestore(),
    onundo: backups.backups.undoable.value ? () => backups.backups.undoRestore() : undefined,
  };
  return <Workspace vault={vault} inert={inert} settings={settings ?? undefined} />;
}
