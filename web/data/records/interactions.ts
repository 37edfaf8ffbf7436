// Dated interactions of a contact, each kept as one text property
// "contact-interaction-<uuid>" holding the interaction as JSON.

import { isDay } from '../clock';
import { isObject, own } from '../objects';
import type { Interaction, InteractionChannel, NoteProperty, Rec } from '../types';
import { fieldsOf } from './fields';
import { INTERACTION_PREFIX } from './properties';

export const MAX_INTERACTIONS = 60;
export const INTERACTION_CHANNELS = ['Meeting', 'Call', 'Message', 'Other'] as const;

const INVALID_INTERACTION = 'Invalid contact interaction';
const IDENTITY_MISMATCH = 'Interaction identity mismatch';
const TOO_MANY_INTERACTIONS = `Keep up to ${MAX_INTERACTIONS} interactions per contact.`;

const UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-[1-8][0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/i;
const KEYS = ['id', 'date', 'channel', 'note'];

/** Thrown with the user-facing message when an interaction or a history fails to read. */
export class InteractionError extends Error {
  override name = 'InteractionError';
}

/** Validates an interaction and returns it with its note trimmed; throws InteractionError. */
export function parseInteraction(value: unknown): Interaction {
  if (!isObject(value)) throw new InteractionError(INVALID_INTERACTION);
  const keys = Object.keys(value);
  if (keys.length !== KEYS.length || !KEYS.every((key) => Object.hasOwn(value, key))) {
    throw new InteractionError(INVALID_INTERACTION);
  }
  const { id, date, channel, note } = value;
  if (typeof id !== 'string' || !UUID.test(id)) throw new InteractionError(INVALID_INTERACTION);
  if (!isDay(date)) throw new InteractionError('Choose a valid date');
  if (!INTERACTION_CHANNELS.includes(channel as InteractionChannel)) throw new InteractionError(INVALID_INTERACTION);
  const trimmed = typeof note === 'string' ? note.trim() : '';
  if (!trimmed || trimmed.length > 2000) throw new InteractionError('Describe the interaction');
  return { id, date, channel: channel as InteractionChannel, note: trimmed };
}

/** Newest date first; equal dates by id ascending. */
export function compareInteractions(a: Interaction, b: Interaction): number {
  if (a.date !== b.date) return a.date < b.date ? 1 : -1;
  return a.id < b.id ? -1 : a.id > b.id ? 1 : 0;
}

/** The property that stores an interaction. */
export function interactionProperty(entry: Interaction): NoteProperty {
  return { id: INTERACTION_PREFIX + entry.id, name: `Interaction ${entry.id}`, type: 'text', value: JSON.stringify(entry) };
}

/** A contact's interaction history in display order; throws InteractionError with the reading rule's message. */
export function readInteractions(rec: Rec): Interaction[] {
  const body = own(fieldsOf(rec), 'body');
  if (!isObject(body)) return [];
  const properties = own(body, 'properties');
  if (!Array.isArray(properties)) return [];
  const history: Interaction[] = [];
  for (const property of properties) {
    if (!isObject(property)) continue;
    const pid = own(property, 'id');
    if (typeof pid !== 'string' || !pid.startsWith(INTERACTION_PREFIX)) continue;
    const value = own(property, 'value');
    if (own(property, 'type') !== 'text' || typeof value !== 'string') throw new InteractionError(INVALID_INTERACTION);
    let parsed: unknown;
    try {
      parsed = JSON.parse(value);
    } catch {
      throw new InteractionError(INVALID_INTERACTION);
    }
    const entry = parseInteraction(parsed);
    if (pid !== INTERACTION_PREFIX + entry.id) throw new InteractionError(IDENTITY_MISMATCH);
    history.push(entry);
  }
  if (history.length > MAX_INTERACTIONS) throw new InteractionError(TOO_MANY_INTERACTIONS);
  return history.sort(compareInteractions);
}
