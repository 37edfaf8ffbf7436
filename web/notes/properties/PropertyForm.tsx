/** The form that adds a property or edits one: name, type and value, each refusal under its field. */
import { useEffect, useRef, useState } from 'preact/hooks';
import type { NoteProperty } from '../../data/types';
import { inlineForm } from './formKeys';
import { send } from './send';
import { BAD_NAME, BAD_VALUE, nameProblem, PROPERTY_TYPES, readValue, valueText, type PropertyType } from './values';

export interface PropertyFormProps {
  note: string;
  /** The property as the form first saw it, or null for a new one. */
  property: NoteProperty | null;
  /** The note's other properties, whose names this one may not repeat. */
  others: readonly NoteProperty[];
  idPrefix: string;
  done(): void;
}

interface Problems {
  name?: string;
  value?: string;
  form?: string;
}

const PLACEHOLDERS: Record<PropertyType, string> = { text: 'Text or web address', number: '0', date: 'YYYY-MM-DD', checkbox: '' };

/** Where a refusal of the operation is shown: under the field it is about, else under the form. */
function placeOf(message: string): Problems {
  if (message === BAD_VALUE) return { value: message };
  if (message === BAD_NAME) return { name: message };
  return { form: message };
}

export function PropertyForm({ note, property, others, idPrefix, done }: PropertyFormProps) {
  const [name, setName] = useState(property?.name ?? '');
  const [type, setType] = useState<PropertyType>(property?.type ?? 'text');
  const [text, setText] = useState(property ? valueText(property) : '');
  const [checked, setChecked] = useState(property?.type === 'checkbox' ? property.value : false);
  const [problems, setProblems] = useState<Problems>({});
  const [saving, setSaving] = useState(false);
  const nameInput = useRef<HTMLInputElement>(null);
  useEffect(() => nameInput.current?.focus(), []);

  const save = async () => {
    const value = readValue(type, type === 'checkbox' ? checked : text);
    const found: Problems = {};
    const badName = nameProblem(name, others);
    if (badName) found.name = badName;
    if (!value.ok) found.value = value.message;
    setProblems(found);
    if (!value.ok || badName) return;
    const key = property?.id ?? crypto.randomUUID();
    setSaving(true);
    const sent = await send(
      'notes.property.set',
      { id: note, key, base: property, property: { id: key, name: name.trim(), type, value: value.value } },
      'Could not save the property',
    );
    setSaving(false);
    if (sent.ok) done();
    else setProblems(placeOf(sent.message));
  };

  const field = (suffix: string) => `${idPrefix}-${suffix}`;
  const describedBy = (suffix: string, problem: string | undefined) => (problem ? { 'aria-describedby': field(`${suffix}-error`), 'aria-invalid': true } : {});
  return (
    <form
      class="note-property-form"
      {...inlineForm(() => void save(), done)}
    >
      <fieldset disabled={saving}>
        <div class="contact-field">
          <label for={field('name')}>Property name</label>
          <input
            ref={nameInput} id={field('name')} type="text" maxLength={200} value={name} {...describedBy('name', problems.name)}
            onInput={(e) => setName(e.currentTarget.value)}
          />
          {problems.name && <p class="contact-error" id={field('name-error')} role="alert">{problems.name}</p>}
        </div>
        <div class="contact-field">
          <label for={field('type')}>Property type</label>
          <select id={field('type')} value={type} onChange={(e) => setType(e.currentTarget.value as PropertyType)}>
            {PROPERTY_TYPES.map((t) => (
              <option key={t.type} value={t.type}>{t.label}</option>
            ))}
          </select>
        </div>
        <div class="contact-field">
          {type === 'checkbox' ? (
            <label class="note-property-check">
              <input type="checkbox" checked={checked} onChange={(e) => setChecked(e.currentTarget.checked)} /> Property value
            </label>
          ) : (
            <>
              <label for={field('value')}>Property value</label>
              <input
                id={field('value')} type="text" value={text} placeholder={PLACEHOLDERS[type]} inputMode={type === 'number' ? 'decimal' : undefined}
                {...describedBy('value', problems.value)} onInput={(e) => setText(e.currentTarget.value)}
              />
            </>
          )}
          {problems.value && <p class="contact-error" id={field('value-error')} role="alert">{problems.value}</p>}
        </div>
        {problems.form && <p class="contact-error" role="alert">{problems.form}</p>}
        <div class="note-property-buttons">
          <button type="submit" class="contact-primary">Save property</button>
          <button type="button" class="contact-secondary" onClick={done}>Cancel</button>
        </div>
      </fieldset>
    </form>
  );
}
