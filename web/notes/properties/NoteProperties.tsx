/** A contact's own properties in its panel: each typed value, with adding, editing and removing. */
import { useState } from 'preact/hooks';
import { toast } from '../../core/overlays/toasts';
import { Icon } from '../../core/ui/Icon';
import { appState } from '../../data/state/app';
import type { ItemRec, NoteProperty } from '../../data/types';
import { openExternal, LINK_SCHEMES } from '../../host/client';
import { PropertyForm } from './PropertyForm';
import { send } from './send';
import { linkOf, userProperties } from './values';

type Editing = { id: string } | 'new' | null;

function PropertyValue({ note, property }: { note: string; property: NoteProperty }) {
  if (property.type === 'checkbox') {
    return (
      <input
        type="checkbox" checked={property.value} aria-label={property.name}
        onChange={(e) => {
          const value = e.currentTarget.checked;
          void send('notes.property.set', { id: note, key: property.id, base: property, property: { ...property, value } }, 'Could not save the property')
            .then((sent) => sent.ok || toast(sent.message, { tone: 'error' }));
        }}
      />
    );
  }
  const link = linkOf(property);
  if (link) {
    return (
      <a
        class="note-property-link" href={link} rel="noopener noreferrer"
        onClick={(e) => {
          e.preventDefault();
          openExternal(link, LINK_SCHEMES);
        }}
      >
        {String(property.value)}
      </a>
    );
  }
  return <span class="note-property-text">{String(property.value)}</span>;
}

export function NoteProperties({ note, idPrefix }: { note: string; idPrefix: string }) {
  const rec = appState.state.value.recs.get(note);
  const [editing, setEditing] = useState<Editing>(null);
  if (!rec || rec.type !== 'item') return null;
  const list = userProperties(rec as ItemRec);
  // The reserved properties keep their names too: a new name may not repeat theirs.
  const all = (rec as ItemRec).body?.properties ?? [];
  const remove = (property: NoteProperty) =>
    void send('notes.property.set', { id: note, key: property.id, base: property, property: null }, 'Could not remove the property')
      .then((sent) => sent.ok || toast(sent.message, { tone: 'error' }));
  return (
    <section class="contact-history note-properties" aria-labelledby={`${idPrefix}-title`}>
      <h3 id={`${idPrefix}-title`} class="note-properties-title">Properties · {list.length}</h3>
      {list.length > 0 && (
        <ul class="note-property-list">
          {list.map((property) =>
            editing !== 'new' && editing?.id === property.id ? (
              <li key={property.id}>
                <PropertyForm
                  note={note} property={property} others={all.filter((p) => p.id !== property.id)}
                  idPrefix={`${idPrefix}-edit`} done={() => setEditing(null)}
                />
              </li>
            ) : (
              <li key={property.id} class="note-property" data-type={property.type}>
                <span class="note-property-name">{property.name}</span>
                <span class="note-property-value"><PropertyValue note={note} property={property} /></span>
                <span class="note-property-actions">
                  <button type="button" class="contact-icon-button" aria-label={`Edit property ${property.name}`} title="Edit" onClick={() => setEditing({ id: property.id })}>
                    <Icon name="pencil" size={14} />
                  </button>
                  <button type="button" class="contact-icon-button" aria-label={`Remove property ${property.name}`} title="Remove" onClick={() => remove(property)}>
                    <Icon name="trash" size={14} />
                  </button>
                </span>
              </li>
            ),
          )}
        </ul>
      )}
      {editing === 'new' ? (
        <PropertyForm note={note} property={null} others={all} idPrefix={`${idPrefix}-new`} done={() => setEditing(null)} />
      ) : (
        <button type="button" class="contact-link-button" onClick={() => setEditing('new')}>
          <Icon name="plus" size={14} /> Add property
        </button>
      )}
    </section>
  );
}
