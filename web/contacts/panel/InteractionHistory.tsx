// A contact's dated interactions: the editor and the history, newest first.

import { confirm } from '../../core/overlays/confirm';
import { INTERACTION_CHANNELS } from '../../data/records/interactions';
import type { Interaction, InteractionChannel, NoteProperty } from '../../data/types';
import { FieldInput } from '../fields/FieldInput';
import type { InteractionEditor } from './interactionEditor';

export interface InteractionHistoryProps {
  editor: InteractionEditor;
  /** Entries in history order, each with the stored property it was read from. */
  history: readonly StoredInteraction[];
  idPrefix: string;
  /** Shown under the status line: what the keep-in-touch assistance offers after a save. */
  offers?: preact.ComponentChildren;
}

export interface StoredInteraction {
  entry: Interaction;
  property: NoteProperty;
}

async function askRemove(editor: InteractionEditor, property: NoteProperty): Promise<void> {
  if (!editor.mayRemove()) return;
  const answer = await confirm({
    title: 'Remove interaction?',
    text: 'Remove this dated interaction from the contact? Undo is available in this unlocked session.',
    confirm: 'Remove interaction',
    danger: true,
  });
  if (answer.ok) await editor.remove(property);
}

export function InteractionHistory({ editor, history, idPrefix, offers }: InteractionHistoryProps) {
  const draft = editor.draft.value;
  const saving = editor.saving.value;
  const dirty = editor.dirty();
  const editing = draft.base !== null;
  const save = () => editor.submit().catch(() => undefined);
  return (
    <details class="contact-history">
      <summary>
        Interaction history · {history.length}
      </summary>
      <p class="contact-hint">
        A dated record of calls, meetings and messages. These entries do not send messages or automatically change Last
        in touch.
      </p>
      <form
        onSubmit={(event) => {
          event.preventDefault();
          void save();
        }}
      >
        <fieldset class="contact-history-editor" disabled={saving}>
          <div class="contact-history-row">
            <div class="contact-field">
              <label for={`${idPrefix}-date`}>Interaction date</label>
              <FieldInput
                id={`${idPrefix}-date`}
                kind="date"
                value={draft.date}
                maxLength={10}
                onValue={(date) => editor.set({ date })}
              />
            </div>
            <div class="contact-field">
              <label for={`${idPrefix}-channel`}>Interaction type</label>
              <select
                id={`${idPrefix}-channel`}
                class="contact-input"
                value={draft.channel}
                onChange={(event) => editor.set({ channel: event.currentTarget.value as InteractionChannel })}
              >
                {INTERACTION_CHANNELS.map((channel) => (
                  <option key={channel} value={channel}>
                    {channel}
                  </option>
                ))}
              </select>
            </div>
          </div>
          <div class="contact-field">
            <label for={`${idPrefix}-note`}>What happened?</label>
            <textarea
              id={`${idPrefix}-note`}
              class="contact-input"
              rows={3}
              maxLength={2000}
              aria-label="Interaction notes"
              value={draft.note}
              onInput={(event) => editor.set({ note: event.currentTarget.value })}
            />
          </div>
          <div class="contact-actions">
            <button type="submit" class="contact-primary" disabled={!dirty}>
              {editing ? 'Save interaction changes' : 'Add interaction'}
            </button>
            {dirty && (
              <button type="button" class="contact-secondary" onClick={() => editor.discard()}>
                Discard interaction draft
              </button>
            )}
          </div>
        </fieldset>
      </form>
      {editor.error.value && (
        <p class="contact-error" role="alert">
          {editor.error.value}
        </p>
      )}
      {editor.status.value && (
        <p class="contact-status" role="status">
          {editor.status.value}
        </p>
      )}
      {offers}
      <ol class="contact-history-list" aria-label="Interactions">
        {history.map(({ entry, property }) => (
          <li key={entry.id} class="contact-history-entry" data-interaction-id={entry.id}>
            <h4>
              {entry.date} · {entry.channel}
            </h4>
            <p class="contact-history-note">{entry.note}</p>
            <div class="contact-history-buttons">
              <button
                type="button"
                class="contact-link-button"
                disabled={saving}
                onClick={() => editor.edit(entry, property)}
              >
                Edit interaction
              </button>
              <button type="button" class="contact-link-button danger" disabled={saving} onClick={() => void askRemove(editor, property)}>
                Remove interaction
              </button>
            </div>
          </li>
        ))}
      </ol>
    </details>
  );
}
