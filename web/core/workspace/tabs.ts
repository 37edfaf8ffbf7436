/**
 * Tabs and panes as plain data. Pane 1 shows what the route names; panes 2 and 3 keep their own tabs.
 * Every operation returns the new model and what pane 1 should show, or the message of its refusal.
 */

import { MAX_PANES, PANE_LIMIT, roomForPane } from './paneLimit';

export const EMPTY_TAB = /^note:empty-[a-f0-9-]{36}$/;

export const isEmptyTab = (id: string) => EMPTY_TAB.test(id);

export interface SidePane {
  ids: string[];
  /** The tab shown: a note or an empty tab. */
  shown: string;
}

export interface TabsModel {
  /** Every open tab of the window, in strip order. */
  open: string[];
  /** Pane 1's note, as the route names it. */
  pane1Note?: string | undefined;
  /** An empty tab shown in pane 1 instead of the route's note. */
  override1?: string | undefined;
  /** Panes 2 and 3. */
  side: SidePane[];
  /** 0 for pane 1. */
  active: number;
  pinned: string[];
}

export interface Group {
  ids: string[];
  active?: string | undefined;
}

/** What pane 1 shows after an operation. */
export type Pane1 = { note: string } | { library: true } | { keep: true };

export interface Outcome {
  model: TabsModel;
  pane1: Pane1;
  /** The tab to focus, when the operation selected one. */
  focus?: string | undefined;
  announce?: string;
}

export type Result = Outcome | { error: string };

export const emptyModel = (): TabsModel => ({ open: [], side: [], active: 0, pinned: [] });

export function groups(model: TabsModel): Group[] {
  const inSide = new Set(model.side.flatMap((p) => p.ids));
  return [
    { ids: model.open.filter((id) => !inSide.has(id)), active: model.override1 ?? model.pane1Note },
    ...model.side.map((p) => ({ ids: [...p.ids], active: p.shown })),
  ];
}

/** The tab shown in a pane. */
export function shownIn(model: TabsModel, pane: number): string | undefined {
  return pane === 0 ? (model.override1 ?? model.pane1Note) : model.side[pane - 1]?.shown;
}

export function paneOf(model: TabsModel, id: string): number {
  const side = model.side.findIndex((p) => p.ids.includes(id));
  return side >= 0 ? side + 1 : model.open.includes(id) ? 0 : -1;
}

/** Applies groups after an operation: the open tabs follow the groups' order; empty panes disappear. */
export function applyGroups(model: TabsModel, list: Group[], selected: number, keepRoute = false): Outcome {
  const kept = list.filter((g, i) => i === 0 || g.ids.length > 0);
  const [first, ...rest] = kept.length > 0 ? kept : [{ ids: [] }];
  const open = [...first!.ids, ...rest.flatMap((g) => g.ids)];
  const side = rest.map((g) => ({ ids: g.ids, shown: g.active && g.ids.includes(g.active) ? g.active : g.ids[0]! }));
  const active1 = first!.active && first!.ids.includes(first!.active) ? first!.active : undefined;
  const pane1: Pane1 = active1 && !isEmptyTab(active1) ? { note: active1 } : keepRoute && !active1 ? { keep: true } : { library: true };
  const next: TabsModel = {
    open,
    pane1Note: 'note' in pane1 ? pane1.note : 'keep' in pane1 ? model.pane1Note : undefined,
    override1: active1 && isEmptyTab(active1) ? active1 : undefined,
    side,
    active: Math.min(Math.max(0, selected), side.length),
    pinned: model.pinned.filter((id) => open.includes(id)).sort((a, b) => open.indexOf(a) - open.indexOf(b)),
  };
  const focusPane = next.active;
  return { model: next, pane1, focus: shownIn(next, focusPane) };
}

/**
 * Pane 1's route now shows this note: it leaves the side panes, and joins the open tabs when it is
 * shown in its pane (`ownTab`); beside the contact library it shows in the details sidebar and needs none.
 */
export function showInPane1(model: TabsModel, note: string | undefined, ownTab = true): TabsModel {
  if (!note) return { ...model, pane1Note: undefined, override1: undefined };
  const side: SidePane[] = [];
  for (const pane of model.side) {
    const at = pane.ids.indexOf(note);
    if (at < 0) {
      side.push(pane);
      continue;
    }
    const ids = pane.ids.filter((id) => id !== note);
    if (ids.length === 0) continue;
    side.push({ ids, shown: pane.shown === note ? ids[Math.min(at, ids.length - 1)]! : pane.shown });
  }
  const open = model.open.includes(note) || !ownTab ? model.open : [...model.open, note];
  return { ...model, open, side, pane1Note: note, override1: undefined, active: Math.min(model.active, side.length) };
}

export function newTab(model: TabsModel, pane: number, id: string): Outcome {
  const list = groups(model);
  const target = list[Math.min(pane, list.length - 1)]!;
  target.ids.push(id);
  target.active = id;
  return applyGroups(model, list, Math.min(pane, list.length - 1));
}

/** Shows a tab in a pane; pane 1 shows notes through the route. */
export function select(model: TabsModel, pane: number, id: string): Result {
  if (pane > model.side.length) return { error: 'This tab or pane is no longer available.' };
  if (!isEmptyTab(id) && pane > 0) {
    const elsewhere = model.side.some((p, i) => i + 1 !== pane && p.shown === id);
    if (id === model.pane1Note || elsewhere) return { error: 'This note is already visible in another pane.' };
  }
  if (pane === 0 && !isEmptyTab(id)) {
    const open = model.open.includes(id) ? model.open : [...model.open, id];
    return { model: { ...model, open, active: 0 }, pane1: { note: id }, focus: id };
  }
  const list = groups(model);
  for (const [i, group] of list.entries()) if (i !== pane) group.ids = group.ids.filter((t) => t !== id);
  const target = list[pane]!;
  if (!target.ids.includes(id)) target.ids.push(id);
  target.active = id;
  return applyGroups(model, list, pane, pane !== 0);
}

export function closeTab(model: TabsModel, id: string): Result {
  if (model.pinned.includes(id)) return { error: 'Unpin this tab before closing it.' };
  const list = groups(model);
  const pane = list.findIndex((g) => g.ids.includes(id));
  if (pane < 0) return { error: 'This tab or pane is no longer available.' };
  const group = list[pane]!;
  const at = group.ids.indexOf(id);
  group.ids.splice(at, 1);
  if (group.active === id) group.active = group.ids[Math.min(at, group.ids.length - 1)];
  return applyGroups(model, list, Math.min(model.active, pane === 0 ? model.active : pane));
}

export type CloseMany = 'others' | 'right' | 'unpinned';

export function closeMany(model: TabsModel, pane: number, mode: CloseMany): Result {
  const list = groups(model);
  const group = list[pane];
  if (!group) return { error: 'This tab or pane is no longer available.' };
  const pinned = new Set(model.pinned);
  const activeAt = group.active ? group.ids.indexOf(group.active) : -1;
  const keep = group.ids.filter((id, i) => pinned.has(id) || (mode === 'others' && id === group.active) || (mode === 'right' && i <= activeAt));
  group.ids = keep;
  if (!group.active || !keep.includes(group.active)) group.active = keep[keep.length - 1];
  if (list.every((g) => g.ids.length === 0)) return { error: 'no-tabs' };
  return applyGroups(model, list, pane);
}

export type MoveTarget = { pane: number; kind: 'move'; before?: string } | { pane: number; kind: 'split'; edge: 'before' | 'after' };

export function moveTab(model: TabsModel, id: string, target: MoveTarget): Result {
  const list = groups(model);
  const from = list.findIndex((g) => g.ids.includes(id));
  if (from < 0 || !list[target.pane]) return { error: 'This tab or pane is no longer available.' };
  const source = list[from]!;
  if (target.kind === 'split' && target.pane === from && source.ids.length === 1) {
    return { error: 'Open another tab before splitting this pane.' };
  }
  const at = source.ids.indexOf(id);
  source.ids.splice(at, 1);
  if (source.active === id) source.active = source.ids[Math.min(at, source.ids.length - 1)];
  let selected: number;
  if (target.kind === 'move') {
    const dest = list[target.pane]!;
    const before = target.before ? dest.ids.indexOf(target.before) : -1;
    dest.ids.splice(before >= 0 ? before : dest.ids.length, 0, id);
    dest.active = id;
    selected = target.pane;
  } else {
    const index = target.edge === 'before' ? target.pane : target.pane + 1;
    list.splice(index, 0, { ids: [id], active: id });
    selected = index;
  }
  // Pane 1 is the first group; when it empties, the next pane takes its place.
  const nonEmpty = list.filter((g) => g.ids.length > 0);
  if (nonEmpty.length > MAX_PANES) return { error: PANE_LIMIT.moveTab };
  const removedBefore = list.slice(0, selected).filter((g) => g.ids.length === 0).length;
  return { ...applyGroups(model, nonEmpty, selected - removedBefore), announce: 'Tab moved.' };
}

/** Moves a tab one step within its pane; the open tabs keep the new order. */
export function reorderTab(model: TabsModel, id: string, to: number): Result {
  const list = groups(model);
  const pane = list.findIndex((g) => g.ids.includes(id));
  if (pane < 0) return { error: 'This tab or pane is no longer available.' };
  const ids = list[pane]!.ids;
  const from = ids.indexOf(id);
  const target = Math.max(0, Math.min(ids.length - 1, to));
  ids.splice(from, 1);
  ids.splice(target, 0, id);
  const outcome = applyGroups(model, list, model.active, true);
  outcome.model = { ...outcome.model, pane1Note: model.pane1Note, override1: model.override1 };
  return { ...outcome, pane1: { keep: true }, focus: id, announce: `position ${target + 1} of ${ids.length}` };
}

export function setPinned(model: TabsModel, id: string, pin: boolean): TabsModel {
  const open = model.open.includes(id) ? model.open : [...model.open, id];
  const set = new Set(model.pinned);
  if (pin) set.add(id);
  else set.delete(id);
  return { ...model, open, pinned: open.filter((t) => set.has(t)) };
}

/** The next or previous tab of the active pane, wrapping around. */
export function cycle(model: TabsModel, step: 1 | -1): string | undefined {
  const group = groups(model)[model.active];
  if (!group || group.ids.length === 0) return undefined;
  const at = group.active ? group.ids.indexOf(group.active) : -1;
  return group.ids[(at + step + group.ids.length) % group.ids.length];
}

/** Moves a pane's tabs into another pane and closes it. */
export function closePane(model: TabsModel, pane: number): Result {
  const list = groups(model);
  if (pane === 0 && list.length < 2) return { error: 'This tab or pane is no longer available.' };
  const into = pane === 0 ? 1 : 0;
  const moved = list[pane]!;
  list[into]!.ids.push(...moved.ids);
  if (pane === 0) list[into]!.active = list[into]!.active ?? moved.active;
  list.splice(pane, 1);
  return applyGroups(model, list, pane === 0 ? 0 : into);
}

export function closeOtherPanes(model: TabsModel, pane: number): Result {
  const list = groups(model);
  const keep = list[pane];
  if (!keep) return { error: 'This tab or pane is no longer available.' };
  const ids = [...keep.ids, ...list.filter((_, i) => i !== pane).flatMap((g) => g.ids)];
  return applyGroups(model, [{ ids, active: keep.active }], 0);
}

/** Opens a side pane showing a note. */
export function addSidePane(model: TabsModel, note: string): Result {
  if (!roomForPane(1 + model.side.length)) return { error: PANE_LIMIT.addContactPane };
  const list = groups(model);
  for (const group of list) {
    const at = group.ids.indexOf(note);
    if (at >= 0 && group.active !== note) group.ids.splice(at, 1);
    else if (at >= 0) return { error: 'Choose a different note for this pane.' };
  }
  list.push({ ids: [note], active: note });
  return applyGroups(model, list, list.length - 1, true);
}

/** A note fit for a new side pane: the first pinned, else open, note that no pane shows. */
export function spareNote(model: TabsModel): string | undefined {
  const visible = new Set([model.pane1Note, ...model.side.map((p) => p.shown)]);
  const fits = (id: string) => !isEmptyTab(id) && !visible.has(id);
  return model.pinned.find(fits) ?? model.open.find(fits);
}
