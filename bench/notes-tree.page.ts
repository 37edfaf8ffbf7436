// Seeds the app's vault with 10,000 contacts in 500 folders, the first folder
// holding 2,000 of them (bundled by bench/notes-tree.ts and run in the
// host-served page's origin before the app opens).

import type { FolderRec, ItemRec, Rec } from '../web/data/types';
import { VaultStore } from '../web/vault/store';
import { seedVault } from './vault-seed';
import { generateDocument } from './workspace';

declare global {
  interface Window {
    seedTreeVault(contacts: number, folders: number, big: number): Promise<void>;
  }
}

const STAMP = '2025-06-01T10:00:00';

window.seedTreeVault = async (contacts, folders, big) => {
  const document = generateDocument(contacts, 200);
  const made: FolderRec[] = Array.from({ length: folders }, (_, i) => ({
    id: `folder:f${i}`, type: 'folder', slug: `f${i}`, title: `Folder ${String(i).padStart(3, '0')}`, aliases: [], archived: null,
    created: STAMP, createdBy: 'tovik@mac', updated: STAMP, updatedBy: 'tovik@mac', tree: 'notes', parent: 'folder:notes-inbox',
    dir: `f${i}`, locked: false,
  }));
  let n = 0;
  const recs: Rec[] = document.recs.map((rec) => {
    if (rec.type !== 'item' || !rec.body) return rec;
    const at = n++;
    const folder = at < big ? 'folder:f0' : `folder:f${1 + (at % (folders - 1))}`;
    return { ...rec, body: { ...(rec as ItemRec).body!, folder } } as Rec;
  });
  const store = await VaultStore.open();
  await seedVault(store, { ...document, recs: [...recs, ...made] });
  store.close();
};
