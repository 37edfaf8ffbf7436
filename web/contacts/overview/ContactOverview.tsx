// The contact overview: the main working surface. Lists, searches, filters,
// sorts and selects contacts, exports a selection and creates new contacts.

import { useEffect, useMemo, useRef } from 'preact/hooks';
import { confirm } from '../../core/overlays/confirm';
import { closeMenu, menu } from '../../core/overlays/menu';
import { router } from '../../core/router';
import { appState } from '../../data/state/app';
import { workspace } from '../../data';
import { route } from '../../data/model/naming';
import { unsavedWork, type UnsavedWork } from '../../core/drafts/unsavedWork';
import { deleteInWindow } from '../deleteContacts';
import { takeHandedOver } from '../newContactRequest';
import { focusTitle } from '../panel/titleFocus';
import type { ContactEntry } from '../listing';
import { publishPageActions } from '../pageActions';
import { messageOf, windowPorts, type EditorPorts } from '../ports';
import { overviewKey, viewMemory } from '../viewMemory';
import { ContactList } from './ContactList';
import { EmptyState } from './EmptyState';
import { downloadText, exportSelected } from './exportSelected';
import { NewContactDraft, type NewContactRequest } from './newContact';
import { NewContactPanel } from './NewContactPanel';
import { OverviewModel } from './overviewModel';
import { SelectionBar } from './SelectionBar';
import { Toolbar } from './Toolbar';
import { ExchangePanel } from '../exchange/ExchangePanel';
import { ImportControl } from '../exchange/ImportControl';
import { ImportReview, type ExchangePorts } from '../exchange/importReview';
import { ImportError, ImportReviewPanel } from '../exchange/ImportReviewPanel';
import { MergeReview } from '../exchange/mergeReview';
import { attachmentChanges, photosByContact, windowNotebook, type NotebookPort } from '../photos/photoStore';

export const NEW_CONTACT_EVENT = 'brem-new-contact';

export interface ContactOverviewProps {
  folder?: string | null;
  /** Saves every unsaved draft; rejects with the message to show. */
  flushBefore?: () => Promise<void>;
  navigate?: (route: string) => void;
  /** Told when the new-contact panel shows or hides (the shell hides its details sidebar meanwhile). */
  onPanel?: (visible: boolean) => void;
  /** The contact open beside the list, marked in it. */
  activeId?: string | undefined;
  ports?: EditorPorts;
  registry?: UnsavedWork;
  download?: (name: string, type: string, text: string) => void;
  /** Deletes contacts through the delete flow (its question, "Archive instead", Undo). */
  remove?: (ids: readonly string[]) => Promise<unknown>;
  /** Where contact photos are read from. */
  notebook?: NotebookPort;
}

const defaultFlush = () => workspace.flush();
const defaultNavigate = (to: string) => router.go(to);

function isModN(event: KeyboardEvent): boolean {
  return (event.ctrlKey || event.metaKey) && !event.altKey && !event.shiftKey && event.key.toLowerCase() === 'n';
}

/** Delete, or ⌘/Ctrl+Backspace as on record pages. */
function isDeleteKey(event: KeyboardEvent): boolean {
  if (event.altKey || event.shiftKey) return false;
  const mod = event.ctrlKey || event.metaKey;
  return (event.key === 'Delete' && !mod) || (event.key === 'Backspace' && mod);
}

export function ContactOverview(props: ContactOverviewProps) {
  const { folder = null, flushBefore = defaultFlush, navigate = defaultNavigate, ports = windowPorts, registry = unsavedWork } = props;
  const search = useRef<HTMLInputElement | null>(null);
  const bar = useRef<HTMLDivElement | null>(null);
  const scroller = useRef<HTMLDivElement | null>(null);
  const root = useRef<HTMLElement | null>(null);
  const live = useRef(props);
  live.current = props;

  const { model, draft, importReview, merge, exchange } = useMemo(() => {
    const focusBar = () => bar.current?.querySelector<HTMLButtonElement>('button:not(:disabled)')?.focus();
    const model = new OverviewModel(folder, appState.state, focusBar);
    const draft = new NewContactDraft(ports, registry, () => folder, (to) => navigate(to));
    const exchange: ExchangePorts = {
      ...ports,
      flushBefore: () => live.current.flushBefore?.() ?? defaultFlush(),
      download: (name, type, text) => (live.current.download ?? downloadText)(name, type, text),
    };
    const importReview = new ImportReview(exchange, () => folder);
    const merge = new MergeReview(exchange);
    return { model, draft, importReview, merge, exchange };
    // One model per overview instance and folder.
  }, [folder]);

  // Restore the remembered view; remember it again on close.
  useEffect(() => {
    const key = overviewKey(folder);
    const remembered = viewMemory.take(key);
    let frame = 0;
    if (remembered) {
      model.restore(remembered);
      frame = requestAnimationFrame(() => {
        model.selection.setVisible(model.listed.peek().map((entry) => entry.id));
        for (const id of remembered.selected) model.selection.toggle(id, true);
        if (scroller.current) scroller.current.scrollTop = remembered.scrollTop;
      });
    }
    return () => {
      cancelAnimationFrame(frame);
      viewMemory.remember(key, model.remember(scroller.current?.scrollTop ?? 0));
    };
  }, [model]);

  const listed = model.listed.value;
  // The asset ops stamp their contact, so a new state is also the moment photos may have changed.
  const stateNow = appState.state.value;
  const notebookPort = props.notebook ?? windowNotebook;
  const changes = attachmentChanges.value;
  const photos = useMemo(() => photosByContact(notebookPort), [stateNow, changes, notebookPort]);
  useEffect(() => model.selection.setVisible(listed.map((entry) => entry.id)), [listed, model]);

  const panelVisible = draft.visible.value;
  useEffect(() => live.current.onPanel?.(panelVisible), [panelVisible]);

  // Opening requests, the page action, and the overview's end.
  useEffect(() => {
    const onRequest = (event: Event) => {
      const detail = (event as CustomEvent<NewContactRequest | null>).detail;
      draft.show(detail && typeof detail === 'object' ? detail : {});
    };
    const onKey = (event: KeyboardEvent) => {
      if (event.defaultPrevented || !isModN(event)) return;
      event.preventDefault();
      draft.show();
    };
    addEventListener(NEW_CONTACT_EVENT, onRequest);
    addEventListener('keydown', onKey);
    const handedOver = takeHandedOver();
    if (handedOver) draft.show(handedOver);
    const withdraw = publishPageActions('contact-overview', [
      { id: 'new-contact', label: 'New contact', icon: 'plus', kind: 'menu', run: () => draft.show() },
    ]);
    return () => {
      removeEventListener(NEW_CONTACT_EVENT, onRequest);
      removeEventListener('keydown', onKey);
      withdraw();
      draft.detach();
      live.current.onPanel?.(false);
      // Its own filter or sort menu goes with it; a menu opened elsewhere stays.
      const anchor = menu.peek()?.anchor;
      if (anchor && root.current?.contains(anchor)) closeMenu(false);
    };
  }, [draft]);

  const flushFirst = async (): Promise<boolean> => {
    try {
      await flushBefore();
      model.error.value = '';
      return true;
    } catch (error) {
      model.error.value = messageOf(error, 'Could not save your changes.');
      return false;
    }
  };

  const open = useMemo(
    () => async (entry: ContactEntry) => {
      if (!(await flushFirst())) return;
      const state = ports.state();
      navigate(route(state.recs.get(entry.id), state));
    },
    [model],
  );

  const runExport = async () => {
    try {
      await exportSelected(model.listed.peek(), model.selection.selected.peek(), {
        flushBefore,
        confirm,
        download: props.download ?? downloadText,
        state: () => ports.state(),
      });
      model.error.value = '';
    } catch (error) {
      model.error.value = messageOf(error, 'Could not export these contacts.');
    }
  };

  // The selection, or else the focused row's contact.
  const removeContacts = (rowId: string | null) => {
    const selected = model.selection.selected.peek();
    const ids = selected.length > 0 ? selected : rowId ? [rowId] : [];
    if (ids.length > 0) void (props.remove ?? deleteInWindow)(ids);
  };

  const searching = model.query.value !== '' || model.filter.value !== 'all';
  const total = listed.length;
  return (
    <section
      ref={root}
      class="contact-overview selection-scope"
      aria-label="Rovivi workspace"
      onKeyDown={(event) => {
        if (event.target instanceof HTMLElement && event.target.closest('.contact-new-panel, .vcard-review, .vcard-exchange')) return;
        const inField = event.target instanceof HTMLInputElement && event.target.type !== 'checkbox';
        if (inField) return;
        if (model.selection.key(event, null)) return;
        // F2 that the pane left unhandled: the active contact's title is in the details sidebar.
        if (event.key === 'F2' && !event.altKey && !event.ctrlKey && !event.metaKey && !event.shiftKey) {
          if (props.activeId && focusTitle(props.activeId)) event.preventDefault();
          return;
        }
        if (isDeleteKey(event)) {
          event.preventDefault();
          const row = event.target instanceof HTMLElement ? event.target.closest<HTMLElement>('[data-contact-id]') : null;
          removeContacts(row?.dataset.contactId ?? null);
        }
      }}
    >
      <ExchangePanel listed={listed} merge={merge} ports={exchange} />
      <header class="contact-overview-head">
        <div class="contact-overview-title">
          <h1>Contacts</h1>
          <span class="contact-count">{total === 1 ? '1 contact' : `${total.toLocaleString()} contacts`}</span>
        </div>
        <Toolbar
          model={model}
          searchRef={(el) => (search.current = el)}
          onNew={() => draft.show()}
          importControl={<ImportControl review={importReview} />}
        />
      </header>
      <ImportError review={importReview} />
      {importReview.phase.value !== 'closed' && <ImportReviewPanel review={importReview} />}
      {model.error.value && (
        <p class="contact-error contact-overview-error" role="alert">
          {model.error.value}
        </p>
      )}
      <SelectionBar
        selection={model.selection}
        exportSelected={() => void runExport()}
        deleteSelected={() => removeContacts(null)}
        focusSearch={() => search.current?.focus()}
        barRef={(el) => (bar.current = el)}
      />
      {total === 0 ? (
        <EmptyState searching={searching} onNew={() => draft.show()} />
      ) : (
        <ContactList
          entries={listed}
          selection={model.selection}
          open={open}
          activeId={props.activeId}
          photos={photos}
          overdue={model.list.value.overdue}
          scrollRef={(el) => (scroller.current = el)}
        />
      )}
      {panelVisible && <NewContactPanel draft={draft} />}
    </section>
  );
}
