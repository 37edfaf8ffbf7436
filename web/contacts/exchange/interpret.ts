// Interpreting the collected properties of one card into a ParsedCard and the
// card's messages (each distinct message once).

import {
  decodeBase64Raw, decodeValue, splitComponents, unknownCharsetMessage, valueReading, type ValueReading,
} from './decode';
import type { Property } from './lines';
import type { CardEntry, ParsedCard } from './reader';
import {
  addressText, normaliseLabel, phoneKey, readDate, readEmail, readLink, readPhone, UNLABELLED_TYPES,
} from './values';

const MAX_ENTRIES = 20;
const MAX_CATEGORIES = 20;
const MAX_CATEGORY = 40;

type ListName = 'emails' | 'phones' | 'addresses' | 'urls';

const LIST_WORD: Record<ListName, string> = { emails: 'emails', phones: 'phones', addresses: 'addresses', urls: 'urls' };

// Fields that hold one line: a line break inside a value is joined, not kept.
const joinLines = (text: string, separator: string) => text.replace(/\s*\n\s*/g, separator);

interface Reading {
  property: Property;
  reading: ValueReading;
  /** The raw value after a whole-value Base64 decoding; null when that failed. */
  raw: string | null;
}

class CardBuilder {
  readonly card: ParsedCard;
  readonly messages = new Set<string>();
  private readonly keys: Record<ListName, Set<string>> = {
    emails: new Set(), phones: new Set(), addresses: new Set(), urls: new Set(),
  };

  constructor(dropped: string[]) {
    this.card = { fn: '', kind: 'individual', emails: [], phones: [], addresses: [], urls: [], categories: [], dropped };
  }

  report(message: string): void {
    this.messages.add(message);
  }

  add(list: ListName, entry: CardEntry, key: string): void {
    if (entry.value === '' || this.keys[list].has(key)) return;
    if (this.card[list].length >= MAX_ENTRIES) {
      this.report(`More than ${MAX_ENTRIES} ${LIST_WORD[list]}: the rest were left out`);
      return;
    }
    this.keys[list].add(key);
    this.card[list].push(entry);
  }

  setOnce(field: 'fn' | 'firstName' | 'lastName' | 'org' | 'title' | 'birthday' | 'anniversary', value: string): void {
    if (value !== '' && !this.card[field]) this.card[field] = value;
  }
}

function read(property: Property, builder: CardBuilder): Reading {
  const reading = valueReading(property);
  if (reading.unknownCharset) builder.report(unknownCharsetMessage(reading.unknownCharset));
  if (reading.encoding !== 'base64') return { property, reading, raw: property.raw };
  const raw = decodeBase64Raw(property.raw, reading.charset);
  if (raw === null) builder.report(`A ${property.name} in Base64 that is not readable text was left out`);
  // Once decoded, the text is read like any plain value.
  return { property, reading: { ...reading, encoding: 'plain' }, raw };
}

function whole(r: Reading): string {
  return r.raw === null ? '' : decodeValue(r.raw, r.reading);
}

function components(r: Reading, separator: ';' | ','): string[] {
  return r.raw === null ? [] : splitComponents(r.raw, separator).map((part) => decodeValue(part, r.reading));
}

function entryMeta(property: Property, groupLabels: Map<string, string>): Omit<CardEntry, 'value'> {
  const types = (property.params.get('TYPE') ?? []).flatMap((value) => value.toLowerCase().split(',')).map((t) => t.trim());
  const preferred = types.includes('pref') || property.params.has('PREF');
  const label = normaliseLabel(
    (property.group && groupLabels.get(property.group)) || types.find((type) => type !== '' && !UNLABELLED_TYPES.has(type)) || '',
  );
  return { ...(label ? { label } : {}), ...(preferred ? { preferred } : {}) };
}

function dateInto(r: Reading, builder: CardBuilder, field: 'birthday' | 'anniversary' | null): void {
  const text = whole(r);
  if (text === '') return;
  const date = readDate(text, r.property.params.get('X-APPLE-OMIT-YEAR')?.[0]);
  if (!date.ok) {
    builder.report(`The date “${text.slice(0, 20)}” isn't a real date and was left out`);
    return;
  }
  if (field) builder.setOnce(field, date.day);
}

/** The card and its messages, from its accepted properties in file order. */
export function interpretCard(properties: readonly Property[], dropped: string[]): { card: ParsedCard; messages: string[] } {
  const builder = new CardBuilder(dropped);
  const { card } = builder;
  const readings = properties.map((property) => read(property, builder));
  const groupLabels = new Map<string, string>();
  for (const r of readings) {
    if (r.property.name === 'X-ABLABEL' && r.property.group && !groupLabels.has(r.property.group)) {
      groupLabels.set(r.property.group, whole(r));
    }
  }
  for (const r of readings) {
    const { property } = r;
    switch (property.name) {
      case 'FN':
        builder.setOnce('fn', joinLines(whole(r), ' '));
        break;
      case 'N': {
        const [family = '', given = ''] = components(r, ';');
        builder.setOnce('lastName', joinLines(family, ' '));
        builder.setOnce('firstName', joinLines(given, ' '));
        break;
      }
      case 'ORG':
        builder.setOnce('org', joinLines(components(r, ';')[0] ?? '', ', '));
        break;
      case 'TITLE':
      case 'ROLE':
        builder.setOnce('title', joinLines(whole(r), ' '));
        break;
      case 'NOTE': {
        const text = whole(r);
        if (text !== '') card.note = card.note ? `${card.note}\n\n${text}` : text;
        break;
      }
      case 'CATEGORIES':
        for (const part of components(r, ',')) {
          const category = joinLines(part, ' ').slice(0, MAX_CATEGORY);
          if (category === '' || card.categories.includes(category)) continue;
          if (card.categories.length < MAX_CATEGORIES) card.categories.push(category);
        }
        break;
      case 'KIND':
        if (whole(r).toLowerCase() === 'org') card.kind = 'org';
        break;
      case 'X-ABSHOWAS':
        if (whole(r).toUpperCase() === 'COMPANY') card.kind = 'org';
        break;
      case 'EMAIL': {
        const text = joinLines(whole(r), ' ');
        if (text === '') break;
        const email = readEmail(text);
        if (email === null) builder.report('An invalid email address was left out');
        else builder.add('emails', { value: email, ...entryMeta(property, groupLabels) }, email.toLowerCase());
        break;
      }
      case 'TEL': {
        const text = joinLines(whole(r), ' ');
        if (text === '') break;
        const phone = readPhone(text);
        if (phone === null) builder.report('An invalid phone number was left out');
        else builder.add('phones', { value: phone, ...entryMeta(property, groupLabels) }, phoneKey(phone));
        break;
      }
      case 'URL': {
        const text = joinLines(whole(r), ' ');
        if (text === '') break;
        const link = readLink(text);
        if (link === null) builder.report('A link that is not http or https was left out');
        else builder.add('urls', { value: link, ...entryMeta(property, groupLabels) }, link.toLowerCase());
        break;
      }
      case 'ADR': {
        const text = addressText(components(r, ';').map((part) => joinLines(part, ', ')));
        builder.add('addresses', { value: text, ...entryMeta(property, groupLabels) }, text.toLowerCase());
        break;
      }
      case 'BDAY':
        dateInto(r, builder, 'birthday');
        break;
      case 'ANNIVERSARY':
        dateInto(r, builder, 'anniversary');
        break;
      case 'X-ABDATE': {
        const label = property.group ? normaliseLabel(groupLabels.get(property.group) ?? '') : '';
        dateInto(r, builder, label.toLowerCase() === 'anniversary' ? 'anniversary' : null);
        break;
      }
      default:
        // NICKNAME, RELATED, X-ABRELATEDNAMES and X-ABLABEL are read, not imported.
        break;
    }
  }
  if (card.kind === 'org' && card.org) card.fn = card.org;
  if (card.fn === '') card.fn = [card.firstName, card.lastName].filter((part) => part).join(' ');
  return { card, messages: [...builder.messages] };
}
