/** The record's properties and "Add property". */
import { useState } from 'preact/hooks';
import type { Rec } from '../../data/types';
import { openMenu } from '../overlays/menu';
import { Icon } from '../ui/Icon';
import { addableFields, addHint, shownFields } from './fields';
import { PropertyRow } from './PropertyRow';

export function PropertiesPanel({ record }: { record: Rec }) {
  const [added, setAdded] = useState<string[]>([]);
  const [fresh, setFresh] = useState<string | undefined>();
  const rows = shownFields(record, added);
  const addable = addableFields(record, added);
  return (
    <section class="record-section properties" aria-labelledby={`props-${record.id}`}>
      <h2 class="record-section-title" id={`props-${record.id}`}>
        Properties
      </h2>
      {rows.map((field) => (
        <PropertyRow key={field.key} record={record} field={field} startEditing={field.key === fresh} />
      ))}
      {addable.length > 0 && (
        <button
          type="button"
          class="button ghost add-property"
          title={addHint(addable)}
          onClick={(e) =>
            openMenu(
              e.currentTarget,
              addable.map((field) => ({
                id: field.key,
                label: field.kind === 'relation' ? `Link ${field.label.toLowerCase()}…` : field.label,
                icon: field.kind === 'relation' ? 'link' : 'plus',
                run: () => {
                  setAdded((list) => [...list, field.key]);
                  setFresh(field.key);
                },
              })),
              { label: 'Add property' },
            )
          }
        >
          <Icon name="plus" size={14} /> Add property
        </button>
      )}
    </section>
  );
}
