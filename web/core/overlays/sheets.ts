/** The sheet store: the open sheet lives in the address parameter `sheet`. */
import { computed, signal } from '@preact/signals';
import { router } from '../router';
import { formatSheetRef, parseSheetRef, type SheetRef } from './sheetRef';

export const dirty = signal(false);
let snapshot: (() => unknown) | undefined;
/** The draft kept after a discard, for "Undo". */
export let lastDraft: { raw: string; data: unknown } | undefined;
/** The element that had focus when the first sheet opened. */
export let opener: Element | undefined;
let ownEntry = false;

export const currentSheetRef = computed<SheetRef | undefined>(() => {
  const raw = router.loc.value.query.get('sheet');
  return raw ? parseSheetRef(raw) : undefined;
});

export function currentSheet(): SheetRef | undefined {
  return currentSheetRef.peek();
}

export function setDraft(isDirty: boolean, snap?: () => unknown): void {
  dirty.value = isDirty;
  snapshot = snap;
}

export function draftSnapshot(): unknown {
  return snapshot?.();
}

export function openSheet(kind: string, args: Record<string, string | undefined> = {}): void {
  const open = currentSheet() !== undefined;
  if (!open) {
    const active = document.activeElement;
    opener = active && active !== document.body ? active : undefined;
    ownEntry = true;
  }
  dirty.value = false;
  snapshot = undefined;
  router.setQuery({ sheet: formatSheetRef(kind, args) }, { replace: open });
}

/** Reopens a sheet reference with its data restored; the sheet reads it through takeDraft(). */
export function reopenDraft(raw: string, data: unknown): void {
  const open = currentSheet() !== undefined;
  if (!open) ownEntry = true;
  lastDraft = { raw, data };
  router.setQuery({ sheet: raw }, { replace: open });
}

/** The kept draft for this sheet reference, if it is the one being shown. */
export function takeDraft(raw: string): unknown {
  if (lastDraft?.raw !== raw) return undefined;
  return lastDraft.data;
}

/** Drops a kept draft that belongs to another sheet. */
export function forgetOtherDrafts(raw: string): void {
  if (lastDraft && lastDraft.raw !== raw) lastDraft = undefined;
}

export function closeSheet(): void {
  if (!currentSheet()) return;
  lastDraft = undefined;
  dirty.value = false;
  snapshot = undefined;
  if (ownEntry && router.canBack.peek()) {
    ownEntry = false;
    router.back();
  } else {
    ownEntry = false;
    router.setQuery({ sheet: null }, { replace: true });
  }
}

/** For tests. */
export function resetSheets(): void {
  ownEntry = false;
  opener = undefined;
  lastDraft = undefined;
  dirty.value = false;
  snapshot = undefined;
}
