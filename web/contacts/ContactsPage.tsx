// The notes page of this edition, as the shell's panes load it: the contact
// overview, or one contact full width (`view=pane`, or a secondary pane).

import { useEffect } from 'preact/hooks';
import { router } from '../core/router';
import { routes } from '../data/model/routes';
import { detailsOpen } from '../core/workspace/store';
import { workspace } from '../data';
import { appState } from '../data/state/app';
import type { WorkspaceState } from '../data/types';
import { recordOpening } from './frecency';
import { handOver } from './newContactRequest';
import { ContactOverview, NEW_CONTACT_EVENT } from './overview/ContactOverview';
import type { NewContactRequest } from './overview/newContact';
import { ContactPanel } from './panel/ContactPanel';
import { UnsavedWorkSection } from './UnsavedWorkSection';
import { PaneNoteNav } from '../notes/text/tools/PaneNoteNav';
import { AttachmentsPanel } from './attachments/AttachmentsPanel';

export interface ContactsPageProps {
  params?: Readonly<Record<string, string>>;
  query?: URLSearchParams;
  /** The contact the route or the pane names. */
  note?: string | undefined;
  /** Set for panes 2 and 3. */
  pane?: number;
}

/** The id of the notes folder a route names by slug. */
export function folderIdOf(state: WorkspaceState, slug: string | undefined): string | null {
  if (!slug) return null;
  for (const rec of state.recs.values()) {
    if (rec.type === 'folder' && rec.slug === slug && (rec as { tree?: unknown }).tree === 'notes') return rec.id;
  }
  return null;
}

// The details sidebar and the new-contact panel take turns beside the list.
let panelShown = false;
let reopenDetails = false;

/** The details sidebar steps aside while the new-contact panel shows, and comes back after. */
export function detailsBesidePanel(visible: boolean, details = detailsOpen): void {
  panelShown = visible;
  if (visible) {
    if (!details.peek()) return;
    reopenDetails = true;
    details.value = false;
  } else if (reopenDetails) {
    reopenDetails = false;
    details.value = true;
  }
}

// Set while the sidebar is open (or waiting to reopen) only because a contact was opened from the list.
let openedForContact = false;

/** A contact opened from the overview shows in the details sidebar, once the new-contact panel is out of the way. */
export function showContactDetails(details = detailsOpen): void {
  if (panelShown) {
    if (!reopenDetails) openedForContact = true;
    reopenDetails = true;
  } else if (!details.peek()) {
    openedForContact = true;
    details.value = true;
  }
}

/** The list shows no contact any more: a sidebar opened only for one closes again. */
export function releaseContactDetails(details = detailsOpen): void {
  if (!openedForContact) return;
  openedForContact = false;
  if (panelShown) reopenDetails = false;
  else details.value = false;
}

function showContact(to: string): void {
  router.go(to);
  showContactDetails();
}

export default function ContactsPage({ params = {}, query, note, pane }: ContactsPageProps) {
  useEffect(() => {
    if (note !== undefined) recordOpening(note);
  }, [note]);
  const alone = note !== undefined && (pane !== undefined || query?.get('view') === 'pane');
  if (alone) return <Alone note={note} main={pane === undefined} pane={pane} />;
  return <Overview params={params} note={note} />;
}

function Alone({ note, main, pane }: { note: string; main: boolean; pane?: number | undefined }) {
  // Shown full width, the contact needs no sidebar that was opened for it beside the list.
  useEffect(() => {
    if (main) releaseContactDetails();
  }, [main]);
  // No overview listens while a contact fills pane 1: "New contact" opens one and hands the request on.
  useEffect(() => {
    if (!main) return;
    const onRequest = (event: Event) => {
      const detail = (event as CustomEvent<NewContactRequest | null>).detail;
      const request = detail && typeof detail === 'object' ? detail : {};
      // The contact's own drafts are saved first; one that cannot be keeps the page here, its error on show.
      void workspace.flush().then(
        () => {
          handOver(request);
          router.go(routes.library());
        },
        () => undefined,
      );
    };
    addEventListener(NEW_CONTACT_EVENT, onRequest);
    return () => removeEventListener(NEW_CONTACT_EVENT, onRequest);
  }, [main]);
  return (
    <div class="contacts-page contacts-page-pane">
      {pane !== undefined && <PaneNoteNav note={note} pane={pane} />}
      <ContactPanel key={note} id={note} />
      <AttachmentsPanel key={`files-${note}`} note={note} />
    </div>
  );
}

function Overview({ params, note }: { params: Readonly<Record<string, string>>; note: string | undefined }) {
  useEffect(() => {
    if (note === undefined) releaseContactDetails();
  }, [note]);
  const folder = folderIdOf(appState.state.value, params.folder);
  return (
    <div class="contacts-page">
      <UnsavedWorkSection />
      <ContactOverview key={folder ?? 'all'} folder={folder} activeId={note} navigate={showContact} onPanel={(visible) => detailsBesidePanel(visible)} />
    </div>
  );
}
