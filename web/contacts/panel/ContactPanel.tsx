// The contact panel: name, contact fields, interaction history and notes of
// one contact, each part saving itself. Shown in the details sidebar (compact),
// full width, or in a secondary pane; always inline.

import { useEffect, useMemo, useRef, useState } from 'preact/hooks';
import { appState } from '../../data/state/app';
import { INTERACTION_PREFIX } from '../../data/records/properties';
import { readInteractions } from '../../data/records/interactions';
import type { ItemRec, NoteProperty, Rec } from '../../data/types';
import { unsavedWork, type UnsavedWork } from '../../core/drafts/unsavedWork';
import { openMenu } from '../../core/overlays/menu';
import { Icon } from '../../core/ui/Icon';
import { deleteInWindow } from '../deleteContacts';
import { FieldInput } from '../fields/FieldInput';
import { contactTitle } from '../listing';
import { windowPorts, type EditorPorts } from '../ports';
import { DetailsEditor } from './detailsEditor';
import { DetailsGrid } from './DetailsGrid';
import { InteractionEditor } from './interactionEditor';
import { InteractionHistory, type StoredInteraction } from './InteractionHistory';
import { formatOpenEditor, NoteTools, TextEditor } from '../../notes/text';
import { ContactNameEditor } from './nameEditor';
import { offerTitle } from './titleFocus';
import { clock } from '../../data/clock';
import { PhotoPickerView } from '../photos/PhotoPicker';
import { photoOf, savePhoto, windowNotebook, type NotebookPort } from '../photos/photoStore';
import { revealAttachments } from '../attachments/reveal';
import { NoteProperties } from '../../notes/properties/NoteProperties';
import { TouchOffers } from '../touch/TouchOffers';
import { TouchPanel } from '../touch/TouchPanel';

export interface ContactPanelProps {
  id: string;
  inline?: boolean;
  compact?: boolean;
  ports?: EditorPorts;
  registry?: UnsavedWork;
  /** Deletes the contact through the delete flow (its question, "Archive instead", Undo). */
  remove?: (ids: readonly string[]) => Promise<unknown>;
  /** Where the contact's photo is read from. */
  notebook?: NotebookPort;
}

function historyOf(rec: Rec | undefined): StoredInteraction[] {
  if (!rec || rec.type !== 'item') return [];
  const properties = (rec as ItemRec).body?.properties ?? [];
  const byId = new Map<string, NoteProperty>(properties.map((property) => [property.id, property]));
  try {
    return readInteractions(rec).map((entry) => ({ entry, property: byId.get(INTERACTION_PREFIX + entry.id)! }));
  } catch {
    // The vault loader refuses a document with a broken history; never show part of one.
    return [];
  }
}

interface Editors {
  name: ContactNameEditor;
  details: DetailsEditor;
  interactions: InteractionEditor;
}

export function ContactPanel({
  id, inline = true, compact = false, ports = windowPorts, registry = unsavedWork, remove = deleteInWindow, notebook = windowNotebook,
}: ContactPanelProps) {
  const editors = useMemo<Editors>(() => {
    const rec = ports.state().recs.get(id);
    const title = rec && rec.type === 'item' ? (contactTitle(rec) ?? '') : '';
    return {
      name: new ContactNameEditor(id, ports, registry),
      details: new DetailsEditor(id, ports, registry, title),
      interactions: new InteractionEditor(id, ports, registry),
    };
  }, [id, ports, registry]);
  useEffect(
    () => () => {
      editors.name.close();
      editors.details.close();
      editors.interactions.close();
    },
    [editors],
  );

  const nameInput = useRef<HTMLInputElement | null>(null);
  const [, setPhotoSaves] = useState(0);
  useEffect(
    () =>
      offerTitle(id, () => {
        nameInput.current?.focus();
        nameInput.current?.select();
      }),
    [id],
  );

  // Subscribes to workspace changes; the ports read the same state.
  void appState.state.value;
  const state = ports.state();
  const rec = state.recs.get(id);
  // Parsed once per stored record, not on every keystroke in the panel.
  const history = useMemo(() => historyOf(rec), [rec]);
  useEffect(() => {
    editors.name.sync(state);
    editors.details.sync(state);
    if (rec && rec.type === 'item') editors.details.retitle(contactTitle(rec) ?? '');
  }, [state, editors, rec]);

  if (!rec || rec.type !== 'item' || !(rec as ItemRec).body) {
    return (
      <aside class="product-record contact-panel" aria-label="Contact">
        <p class="contact-hint">This contact is no longer here.</p>
      </aside>
    );
  }
  const { name: nameEditor, details, interactions } = editors;
  const classes = ['product-record', 'contact-panel', inline && 'inline', compact && 'compact'].filter(Boolean).join(' ');
  const prefix = `contact-${id.replace(/[^a-z0-9-]/gi, '-')}`;
  // The photo this render shows is the base of the next photo change.
  const photo = photoOf(notebook, id);
  return (
    <aside class={classes} aria-label="Contact" data-object-id={id}>
      <header class="contact-panel-head">
        <PhotoPickerView
          value={photo}
          registry={registry}
          owner={{
            busy: () => undefined,
            // A change in the same second may leave the records as they were: render again regardless.
            select: (value) => savePhoto(ports, id, value, photo, () => clock.iso()).then(() => setPhotoSaves((n) => n + 1)),
          }}
        />
        <FieldInput
          id={`${prefix}-name`}
          kind="name"
          label="Name"
          placeholder="Name"
          value={nameEditor.name.value}
          maxLength={200}
          onValue={(value) => nameEditor.input(value)}
          onLeave={() => nameEditor.blur()}
          title
          inputRef={(el) => (nameInput.current = el)}
          onKeyDown={(event) => {
            // Escape cancels the name's unsaved edit; with nothing to cancel it closes what it would close.
            if (event.key !== 'Escape' || !nameEditor.cancelName()) return;
            event.preventDefault();
            event.stopPropagation();
          }}
        />
        <button
          type="button"
          class="contact-icon-button"
          aria-label="Contact actions"
          aria-haspopup="menu"
          onClick={(event) =>
            openMenu(event.currentTarget, [
              { id: 'add-files', label: 'Add files', icon: 'plus', run: () => revealAttachments(id) },
              { id: 'delete', label: 'Delete…', icon: 'trash', danger: true, run: () => void remove([id]) },
            ], {
              label: 'Contact actions',
            })
          }
        >
          <Icon name="more" />
        </button>
      </header>
      <DetailsGrid editor={details} idPrefix={prefix} />
      <InteractionHistory
        editor={interactions}
        history={history}
        idPrefix={`${prefix}-interaction`}
        offers={<TouchOffers editor={interactions} contactId={id} />}
      />
      <TouchPanel contactId={id} idPrefix={`${prefix}-touch`} />
      <NoteProperties note={id} idPrefix={`${prefix}-property`} />
      <div class="contact-notes">
        <span class="contact-notes-label" aria-hidden="true">
          Notes <span class="contact-optional">Optional</span>
        </span>
        <TextEditor id={id} label="Notes" placeholder="Add a note…" />
        <NoteTools id={id} onFormat={(format) => formatOpenEditor(id, format)} />
      </div>
      {nameEditor.status.value && (
        <p class="contact-status" role="status">
          {nameEditor.status.value}
        </p>
      )}
      {nameEditor.error.value && (
        <div class="contact-error" role="alert">
          <span>{nameEditor.error.value}</span>
          <button type="button" class="contact-link-button" onClick={() => nameEditor.save().catch(() => undefined)}>
            Retry
          </button>
          <button type="button" class="contact-link-button" onClick={() => nameEditor.discard()}>
            Discard name and notes changes
          </button>
        </div>
      )}
    </aside>
  );
}
