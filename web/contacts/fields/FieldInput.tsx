// One text, e-mail or date input of a contact form. The input is left
// uncontrolled while the user types: its value is written only when the value
// given from outside changes, so a re-render never takes a half-typed date
// away. While a date input reports bad input (a day typed half-way), nothing
// is reported: the draft, and so the stored date, stay as they were; leaving
// the field then shows that date again rather than the half-typed one.

import { useLayoutEffect, useRef } from 'preact/hooks';
import type { DetailField } from '../../data/contact/details';

export interface FieldInputProps {
  id: string;
  kind: DetailField['kind'] | 'name';
  value: string;
  maxLength: number;
  label?: string;
  placeholder?: string;
  disabled?: boolean;
  required?: boolean;
  onValue(value: string): void;
  onLeave?: () => void;
  onKeyDown?: (event: KeyboardEvent) => void;
  /** Marks the contact's title, which F2 ("Edit the active contact title") focuses. */
  title?: boolean;
  inputRef?: (el: HTMLInputElement | null) => void;
}

/** A date field holding no day (nor a half-typed one) is marked, so that it can show as empty. */
function markEmpty(el: HTMLInputElement): void {
  if (el.type !== 'date') return;
  el.toggleAttribute('data-empty', el.value === '' && !el.validity.badInput);
}

export function FieldInput(props: FieldInputProps) {
  const ref = useRef<HTMLInputElement | null>(null);
  const shown = useRef<string | null>(null);
  useLayoutEffect(() => {
    const el = ref.current;
    if (!el || shown.current === props.value) return;
    shown.current = props.value;
    if (el.value !== props.value) el.value = props.value;
    markEmpty(el);
  }, [props.value]);
  const type = props.kind === 'date' ? 'date' : 'text';
  return (
    <input
      ref={(el) => {
        ref.current = el;
        props.inputRef?.(el);
      }}
      id={props.id}
      class="contact-input"
      type={type}
      inputMode={props.kind === 'email' ? 'email' : undefined}
      autoComplete="off"
      spellcheck={props.kind === 'name'}
      maxLength={type === 'text' ? props.maxLength : undefined}
      aria-label={props.label}
      placeholder={props.placeholder}
      disabled={props.disabled}
      required={props.required}
      data-note-title={props.title ? '' : undefined}
      onKeyDown={props.onKeyDown}
      onInput={(event) => {
        const el = event.currentTarget;
        markEmpty(el);
        if (el.validity.badInput) return;
        shown.current = el.value;
        props.onValue(el.value);
      }}
      onBlur={(event) => {
        // A date left half-typed shows the value it still holds again.
        const el = event.currentTarget;
        if (el.validity.badInput) el.value = shown.current ?? props.value;
        markEmpty(el);
        props.onLeave?.();
      }}
    />
  );
}
