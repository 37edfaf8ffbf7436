// A generated workspace of contacts, the size a long-kept vault reaches.

import { detailsJson, emptyDetails, newDocument, type Rec, type VaultDocument } from '../web/data/index';

const WORDS = [
  'met', 'market', 'coffee', 'trip', 'ljubljana', 'garden', 'kids', 'birthday', 'project', 'call',
  'dinner', 'idea', 'book', 'music', 'ski', 'holiday', 'work', 'family', 'friend', 'soon',
];

// A deterministic generator, so runs compare.
function random(seed: number): () => number {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = Math.imul(a ^ (a >>> 15), a | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

function text(pick: () => number, length: number): string {
  let out = '';
  while (out.length < length) out += `${WORDS[Math.floor(pick() * WORDS.length)]} `;
  return out.slice(0, length);
}

function uuid(n: number): string {
  const hex = n.toString(16).padStart(12, '0');
  return `00000000-0000-4000-8000-${hex}`;
}

/** The seeded document plus `count` contacts, each with details, an interaction on every other one, and a note of `noteLength` characters. */
export function generateDocument(count: number, noteLength: number): VaultDocument {
  const pick = random(20260219);
  const base = newDocument();
  const recs: Rec[] = [...base.recs];
  const bodies: [string, string][] = [];
  for (let i = 0; i < count; i++) {
    const id = `note:${uuid(i)}`;
    const interaction = { id: uuid(1_000_000 + i), date: `2025-0${1 + (i % 9)}-1${i % 10}`, channel: 'Call', note: text(pick, 60) };
    const details = {
      ...emptyDetails(),
      email: `person${i}@example.com`,
      phone: `+386 40 ${String(100000 + i)}`,
      organisation: text(pick, 20).trim(),
      birthday: `19${60 + (i % 40)}-0${1 + (i % 9)}-2${i % 8}`,
      followUp: i % 7 === 0 ? '2026-03-01' : '',
      address: text(pick, 30).trim(),
      tags: 'friends, ski',
    };
    recs.push({
      id, type: 'item', slug: `contact-${i}`, title: `Contact ${i} ${text(pick, 12).trim()}`, aliases: [], archived: null,
      created: '2025-06-01T10:00:00', createdBy: 'tovik@mac', updated: '2025-06-01T10:00:00', updatedBy: 'tovik@mac',
      body: {
        folder: 'folder:notes-inbox',
        properties: [
          ...(i % 2 ? [] : [{ id: `contact-interaction-${interaction.id}`, name: `Interaction ${interaction.id}`, type: 'text', value: JSON.stringify(interaction) }]),
          { id: 'kesto-product-details', name: 'Record details', type: 'text', value: detailsJson(details) },
        ],
      },
      links: i % 3 === 0 ? { rovivi: ['person:me'] } : undefined,
    } as Rec);
    bodies.push([id, `@me ${text(pick, noteLength - 4)}`]);
  }
  return { ...base, recs, bodies };
}
