/** Shows the sheet named by the address; closing a changed sheet offers its draft back. */
import { createContext, type ComponentType } from 'preact';
import { useEffect, useLayoutEffect, useRef, useState } from 'preact/hooks';
import { ui } from '../registry';
import type { ViewModule } from '../registry/ui';
import { phone } from '../workspace/layout';
import { reportChunkFailure } from './chunk';
import { RANK, registerLayer } from './layers';
import {
  closeSheet, currentSheet, currentSheetRef, dirty, draftSnapshot, forgetOtherDrafts, opener, reopenDraft, setDraft, takeDraft,
} from './sheets';
import type { SheetRef } from './sheetRef';
import { SheetFrame } from './SheetFrame';
import { toast } from './toasts';

export interface SheetDraftContext {
  setDirty(dirty: boolean, snapshot?: () => unknown): void;
  /** The data of a discarded draft being restored, if any. */
  restored: unknown;
  close(): void;
}

export const SheetDraft = createContext<SheetDraftContext>({
  setDirty: () => undefined,
  restored: undefined,
  close: () => undefined,
});

export interface SheetProps {
  sheet: SheetRef;
}

const ITEM_LIKE = new Set(['todo', 'event']);

function loaderFor(ref: SheetRef): (() => Promise<ViewModule>) | undefined {
  const itemLike = ref.kind === 'item' || (ITEM_LIKE.has(ref.kind) && ref.args.new !== '1');
  return (itemLike ? ui.sheets.get('item') : undefined) ?? ui.sheets.get(ref.kind);
}

/** Closes the open sheet; a changed draft can be brought back from the toast. */
export function discardSheet(): void {
  const ref = currentSheet();
  if (!ref) return;
  if (!dirty.peek()) {
    closeSheet();
    return;
  }
  const data = draftSnapshot();
  closeSheet();
  toast('Draft discarded', { action: { label: 'Undo', run: () => reopenDraft(ref.raw, data) } });
}

function Placeholder({ sheet }: SheetProps) {
  const title = sheet.kind.replace(/-/g, ' ');
  return (
    <SheetFrame title={title.charAt(0).toUpperCase() + title.slice(1)} onClose={discardSheet}>
      <p class="empty-note">This sheet arrives with its unit.</p>
    </SheetFrame>
  );
}

function LoadFailed() {
  return (
    <SheetFrame title="Sheet" onClose={discardSheet}>
      <p class="inline-error" role="alert">
        Zumo couldn't load this part ·{' '}
        <button type="button" class="link-button" onClick={() => location.reload()}>
          Reload
        </button>
      </p>
    </SheetFrame>
  );
}

const loadedSheets = new Map<string, ComponentType<SheetProps>>();

function useSheetModule(ref: SheetRef): ComponentType<SheetProps> | 'loading' | 'failed' {
  const loader = loaderFor(ref);
  const [state, setState] = useState<{ loader: unknown; view: ComponentType<SheetProps> | 'loading' | 'failed' }>({
    loader: undefined,
    view: 'loading',
  });
  useEffect(() => {
    if (!loader) return;
    let live = true;
    loader().then(
      (m) => live && setState({ loader, view: m.default as ComponentType<SheetProps> }),
      () => {
        if (!live) return;
        setState({ loader, view: 'failed' });
        reportChunkFailure();
      },
    );
    return () => {
      live = false;
    };
  }, [loader]);
  if (!loader) return Placeholder;
  const cached = loadedSheets.get(ref.kind);
  if (state.loader === loader && typeof state.view !== 'string') loadedSheets.set(ref.kind, state.view);
  return state.loader === loader ? state.view : (cached ?? 'loading');
}

const FOCUS_TARGET = 'input:not([disabled]):not([type=hidden]), textarea:not([disabled]), select:not([disabled]), [contenteditable=""], [contenteditable="true"]';

function ShownSheet({ sheet }: { sheet: SheetRef }) {
  const host = useRef<HTMLDivElement>(null);
  const View = useSheetModule(sheet);

  // Before paint: an Escape pressed as soon as the sheet shows must find its layer.
  useLayoutEffect(() => registerLayer(discardSheet, RANK.sheet), []);
  useEffect(() => forgetOtherDrafts(sheet.raw), [sheet.raw]);

  // Focus the first field once the frame exists; Ctrl/⌘+Enter pressed while loading is replayed.
  useEffect(() => {
    let frames = 0;
    let handle = 0;
    let pendingEnter: KeyboardEvent | undefined;
    const early = (event: KeyboardEvent) => {
      if (event.key === 'Enter' && (event.ctrlKey || event.metaKey) && !host.current?.querySelector('.frame')) {
        pendingEnter = event;
        event.preventDefault();
      }
    };
    document.addEventListener('keydown', early, true);
    const look = () => {
      frames += 1;
      const root = host.current;
      const frame = root?.querySelector<HTMLElement>('.frame');
      if (root && (frame || frames >= 30)) {
        if (!root.contains(document.activeElement)) {
          const target = phone.peek() ? root : root.querySelector<HTMLElement>(FOCUS_TARGET);
          (target ?? root).focus();
        }
        if (frame && pendingEnter) {
          const { ctrlKey, metaKey, altKey, shiftKey } = pendingEnter;
          pendingEnter = undefined;
          (document.activeElement ?? frame).dispatchEvent(
            new KeyboardEvent('keydown', { key: 'Enter', ctrlKey, metaKey, altKey, shiftKey, bubbles: true, cancelable: true }),
          );
        }
        if (frame) {
          document.removeEventListener('keydown', early, true);
          return;
        }
      }
      if (frames < 600) handle = requestAnimationFrame(look);
      else document.removeEventListener('keydown', early, true);
    };
    handle = requestAnimationFrame(look);
    return () => {
      cancelAnimationFrame(handle);
      document.removeEventListener('keydown', early, true);
    };
  }, [sheet.raw]);

  const context: SheetDraftContext = {
    setDirty: (isDirty, snapshot) => setDraft(isDirty, snapshot),
    restored: takeDraft(sheet.raw),
    close: discardSheet,
  };
  const modal = phone.value;
  return (
    <>
      {modal && <button type="button" class="sheet-backdrop" aria-label="Close" onClick={discardSheet} />}
      <div
        ref={host}
        class="sheet"
        role="dialog"
        aria-modal={modal ? 'true' : undefined}
        aria-labelledby="sheet-title"
        tabIndex={-1}
        data-sheet-kind={sheet.kind}
      >
        <SheetDraft.Provider value={context}>
          {View === 'loading' ? null : View === 'failed' ? <LoadFailed /> : <View key={sheet.raw} sheet={sheet} />}
        </SheetDraft.Provider>
      </div>
    </>
  );
}

export default function SheetHost() {
  const ref = currentSheetRef.value;
  const wasOpen = useRef(false);
  useEffect(() => {
    if (ref) {
      wasOpen.current = true;
      return;
    }
    if (!wasOpen.current) return;
    wasOpen.current = false;
    const active = document.activeElement;
    const lost = !active || active === document.body || !active.isConnected;
    if (lost && opener instanceof HTMLElement && opener.isConnected) opener.focus();
  }, [ref?.raw ?? '']);
  return ref ? <ShownSheet key={ref.kind} sheet={ref} /> : null;
}
