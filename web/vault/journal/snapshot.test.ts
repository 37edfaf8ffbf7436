import { describe, expect, it } from 'vitest';
import { jsonBytes } from './snapshot';

const pause = async () => undefined;
const SLICE = 1 << 18;
// A string whose slices would end between the halves of a surrogate pair.
const pairAtCut = 'a'.repeat(SLICE - 1) + '\u{1F600}' + 'b'.repeat(SLICE);
const base64 = 'QUJD'.repeat(700_000);

describe('the JSON text of a document written in pieces', () => {
  it.each([
    ['an attachment of megabytes', { meta: { v: 1 }, notebook: { attachments: [{ id: 'f', data: base64, size: 2_100_000 }], history: [] } }],
    ['a surrogate pair where a slice would end', { notebook: { attachments: [{ name: pairAtCut }] } }],
    ['a lone surrogate, quotes and control characters in a long text', { bodyPuts: [['n', `"\\\n\ud800${'x'.repeat(SLICE)}\udc00\u0001`]] }],
    ['lists with holes and skipped values', { recs: [{ id: 'r', gone: undefined }], puts: [1, undefined, () => 1], prefs: { a: undefined, b: null } }],
    ['empty values and dates', { notebook: {}, deletes: [], when: new Date(0), deep: { a: { b: { c: { d: [1, { e: 2 }] } } } } }],
  ])('matches JSON.stringify for %s', async (_, document) => {
    expect(new TextDecoder().decode(await jsonBytes(document, pause))).toBe(JSON.stringify(document));
  });
});
