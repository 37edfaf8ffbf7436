/** The record and folder pickers read the workspace through the palette's search engine. */
import { recordKind } from '../../data/model/kinds';
import { title as recordTitle } from '../../data/model/naming';
import { folderPathTitles, recordsOfType } from '../../data/model/workspace';
import { searchRecords } from '../../data/search';
import { appState } from '../../data/state/app';
import { features } from '../registry';
import { pickerData, type PickerData } from '../overlays/pickers/store';
import { pref, state } from '../workspace/data';
import { quietly } from './workspaceCommands';

const CREATABLE = new Set(['person', 'org', 'place', 'project']);

function recentIds(): string[] {
  const value = pref('recent');
  return Array.isArray(value) ? value.filter((id): id is string => typeof id === 'string') : [];
}

export const workspacePickerData: PickerData = {
  folders(ids) {
    const s = state.peek();
    const moving = ids.map((id) => s.recs.get(id)).find(Boolean) as { folder?: unknown } | undefined;
    const current = typeof moving?.folder === 'string' ? moving.folder : undefined;
    const tree = (current && (s.recs.get(current) as { tree?: 'notes' | 'wiki' } | undefined)?.tree) || 'wiki';
    const rows = recordsOfType(s, 'folder')
      .filter((f) => f.tree === tree && !f.archived && !ids.includes(f.id))
      .map((f) => {
        const path = folderPathTitles(s, f.id);
        return { id: f.id, title: recordTitle(f, s), path: path.join(' \u203a '), depth: Math.max(0, path.length - 1) };
      })
      .sort((a, b) => a.path.localeCompare(b.path, 'sl'));
    return { tree, ...(current ? { current } : {}), rows };
  },
  async createFolder(title, parent) {
    return (await quietly('folder.create', { tree: 'wiki', title, ...(parent ? { parent } : {}) })) || undefined;
  },
  recent(types) {
    const s = state.peek();
    return recentIds()
      .map((id) => s.recs.get(id))
      .filter((rec) => rec && types.includes(rec.type) && !rec.archived)
      .map((rec) => ({ id: rec!.id, title: recordTitle(rec, s), type: rec!.type }));
  },
  search(text, types) {
    const s = state.peek();
    const today = appState.today.peek();
    return searchRecords(s, text, { today, types, bodies: false, limit: 20 })
      .filter((hit) => !hit.archived)
      .map((hit) => {
        const record = s.recs.get(hit.id);
        const entry = features.typeEntry(hit.type);
        const meta = record && entry?.subtitle ? entry.subtitle(record, s, today) : entry?.label;
        return { id: hit.id, title: hit.title, type: hit.type, ...(meta ? { meta } : {}) };
      });
  },
  creatable(types) {
    return types.filter((type) => CREATABLE.has(type)).map((type) => ({ type, label: recordKind(type)?.label ?? type }));
  },
  async create(type, title) {
    return (await quietly('page.create', { type, title })) || undefined;
  },
  title(id) {
    const s = state.peek();
    return recordTitle(s.recs.get(id), s);
  },
};

export function installPickerSearch(): void {
  pickerData.current = workspacePickerData;
}
