import { describe, expect, it } from 'vitest';
import { detailsJson, emptyDetails } from '../../data/contact/details';
import { inbox, note, stateOf } from '../../data/ops/executor.fixture';
import type { ContactDetails, ItemRec } from '../../data/types';
import { findDuplicates, prepareImport, readVCards, vcardFileText, writeVCards } from './vcard';
import { prepareImportInSlices } from './prepare';

const MiB = 1_048_576;
const card = (...lines: string[]) => ['BEGIN:VCARD', 'VERSION:3.0', ...lines, 'END:VCARD'].join('\r\n');
const read = (text: string) => readVCards(text, MiB, 200);
const only = (text: string) => {
  const result = read(text);
  expect(result.cards).toHaveLength(1);
  return { card: result.cards[0]!, problems: result.problems.map((p) => p.message) };
};

function contact(id: string, title: string, details: Partial<ContactDetails> = {}, extra: Partial<ItemRec> = {}): ItemRec {
  const value = detailsJson({ ...emptyDetails(), ...details });
  return note(id, title, {
    body: { folder: inbox.id, properties: [{ id: 'kesto-product-details', name: 'Record details', type: 'text', value }] },
    ...extra,
  });
}

describe('readVCards values', () => {
  it.each([
    ['escapes', ['FN:A\\, B\\; C\\\\ D'], { fn: 'A, B; C\\ D' }],
    ['folded lines', ['FN:Ana', 'NOTE:one', '  two', '\tthree'], { note: 'one twothree' }],
    ['quoted-printable soft breaks in windows-1250', ['FN:Ana', 'NOTE;CHARSET=windows-1250;ENCODING=QUOTED-PRINTABLE:=C8=', 'rn=E1 =9Ae=9Aelj'],
      { note: 'Črná šešelj' }],
    ['bare QUOTED-PRINTABLE in utf-8', ['FN;QUOTED-PRINTABLE;CHARSET=UTF-8:=C5=BDiga'], { fn: 'Žiga' }],
    ['Base64 text with its character set', [`FN;ENCODING=B;CHARSET=ISO-8859-2:${btoa('\xa9ime')}`], { fn: 'Šime' }],
    ['Base64 structured value split after decoding', [`N;ENCODING=BASE64:${btoa('Novak;Ana;;;')}`], { fn: 'Ana Novak', lastName: 'Novak', firstName: 'Ana' }],
    ['Base64 NOTE in utf-8', [`FN:X`, `NOTE;ENCODING=b:${btoa(unescape(encodeURIComponent('Žabe\nin ribe')))}`], { note: 'Žabe\nin ribe' }],
    ['line breaks in single-line fields are joined', ['FN:Ana\\nNovak', 'ORG:Acme\\nLabs;Dept', 'TITLE:Chief\\nCook'],
      { fn: 'Ana Novak', org: 'Acme, Labs', title: 'Chief Cook' }],
    ['control characters removed', ['FN:A\u0001na\u007f'], { fn: 'Ana' }],
    ['org card takes the organisation as name', ['FN:Ana', 'ORG:Acme', 'X-ABShowAs:company'], { fn: 'Acme', kind: 'org' }],
    ['name from given and family', ['N:Novak;Ana;;;'], { fn: 'Ana Novak' }],
    ['categories trimmed, unique, cut to 40', [`FN:A`, `CATEGORIES:a, b,a,,${'x'.repeat(50)}`], { categories: ['a', 'b', 'x'.repeat(40)] }],
    ['birthday without a year', ['FN:A', 'BDAY:--0229'], { birthday: '--02-29' }],
    ['omitted year', ['FN:A', 'BDAY;X-APPLE-OMIT-YEAR=1604:1604-02-29'], { birthday: '--02-29' }],
    ['date with time', ['FN:A', 'BDAY:19800131T000000Z'], { birthday: '1980-01-31' }],
    ['anniversary from a labelled X-ABDATE', ['FN:A', 'item1.X-ABDATE:2001-06-02', 'item1.X-ABLabel:_$!<Anniversary>!$_'], { anniversary: '2001-06-02' }],
  ])('%s', (_, lines, expected) => {
    expect(only(card(...lines)).card).toMatchObject(expected);
  });

  it('reads entries with labels, preference, normal forms and duplicates by key', () => {
    const { card: parsed, problems } = only(card(
      'FN:Ana',
      'EMAIL;TYPE=INTERNET,HOME:ana@example.com',
      'item1.EMAIL;TYPE=INTERNET,pref:mailto:Ana@Work.example',
      'item1.X-ABLabel:_$!<Other>!$_',
      'EMAIL:ANA@example.com',
      'EMAIL:not an address',
      'TEL;TYPE=CELL:031 123 456',
      'TEL:+386 31 123 456',
      'TEL:+386 (0) 1 234 5678',
      'TEL:12',
      'URL:www.example.com',
      'URL:javascript:alert(1)',
      'ADR;TYPE=work:;Floor 2;Main St 1;Ljubljana;;1000;Slovenia',
    ));
    expect(parsed.emails).toEqual([
      { value: 'ana@example.com', label: 'home' },
      { value: 'Ana@Work.example', label: 'other', preferred: true },
    ]);
    expect(parsed.phones).toEqual([{ value: '031 123 456', label: 'mobile' }, { value: '+386 (0) 1 234 5678' }]);
    expect(parsed.urls).toEqual([{ value: 'https://www.example.com' }]);
    expect(parsed.addresses).toEqual([{ value: 'Floor 2 Main St 1, 1000 Ljubljana, Slovenia', label: 'work' }]);
    expect(problems).toEqual([
      'An invalid email address was left out',
      'An invalid phone number was left out',
      'A link that is not http or https was left out',
    ]);
  });

  it.each([
    ['2023-02-29', [], 'The date “2023-02-29” isn\'t a real date and was left out'],
    ['1980-13-01', [], 'The date “1980-13-01” isn\'t a real date and was left out'],
    ['garbage', [], 'The date “garbage” isn\'t a real date and was left out'],
    ['x', ['CHARSET=klingon'], 'Unknown character set “klingon”, read as UTF-8'],
  ])('reports %s', (value, params, message) => {
    const name = ['BDAY', ...params].join(';');
    expect(only(card('FN:A', `${name}:${value}`)).problems).toContain(message);
  });

  it('reports a Base64 value that is not text instead of importing it', () => {
    const binary = btoa(String.fromCharCode(0, 1, 2, 255, 254, 0, 7));
    const { card: parsed, problems } = only(card(`FN;ENCODING=B:${binary}`, 'N:Novak;Ana'));
    expect(parsed.fn).toBe('Ana Novak');
    expect(problems).toEqual(['A FN in Base64 that is not readable text was left out']);
  });

  it('caps lists at 20 entries with one message', () => {
    const emails = Array.from({ length: 22 }, (_, i) => `EMAIL:a${i}@example.com`);
    const { card: parsed, problems } = only(card('FN:A', ...emails));
    expect(parsed.emails).toHaveLength(20);
    expect(problems).toEqual(['More than 20 emails: the rest were left out']);
  });

  it('lists unread properties, cut to 40 characters, repeats kept', () => {
    const { card: parsed } = only(card('FN:A', 'PHOTO;ENCODING=b:AAAA', `X-${'Y'.repeat(60)}:1`, 'PHOTO:x'));
    expect(parsed.dropped).toEqual(['PHOTO', `X-${'Y'.repeat(38)}`, 'PHOTO']);
  });
});

describe('readVCards cards and limits', () => {
  it.each([
    ['a missing END', `${card('FN:A')}\r\nBEGIN:VCARD\r\nFN:B\r\nBEGIN:VCARD\r\nFN:C`, ['A', ], [
      { line: 5, message: 'A contact without END:VCARD was left out' },
      { line: 7, message: 'A contact without END:VCARD was left out' },
    ]],
    ['201 properties', card('FN:A', ...Array.from({ length: 200 }, () => 'NOTE:x')), [], [
      { line: 1, message: 'A contact with more than 200 fields was left out' },
    ]],
    ['a value over 8 kB', `${card(`NOTE:${'x'.repeat(8193)}`)}\r\n${card('FN:B')}`, ['B'], [
      { line: 1, message: 'A contact with a NOTE longer than 8 kB was left out' },
    ]],
    ['a folded line over 64 kB', card('FN:A', 'NOTE:', ...Array.from({ length: 70 }, () => ` ${'y'.repeat(1000)}`)), [], [
      { line: 1, message: 'A contact with a NOTE longer than 64 kB was left out' },
    ]],
    ['an unknown property over 64 kB is only dropped', card('FN:A', `X-BIG:${'z'.repeat(70_000)}`), ['A'], []],
    ['a BEGIN of something else', 'BEGIN:VCALENDAR\r\nFN:nope\r\nEND:VCARD\r\n' + card('FN:B'), ['B'], []],
  ])('%s', (_, text, names, problems) => {
    const result = read(text);
    expect(result.cards.map((c) => c.fn)).toEqual(names);
    expect(result.problems).toEqual(problems);
  });

  it('marks too many cards and too large text as truncated', () => {
    const cards = (n: number) => Array.from({ length: n }, (_, i) => card(`FN:C${i}`)).join('\r\n');
    expect(read(cards(200))).toMatchObject({ truncated: false });
    expect(read(cards(201)).truncated).toBe(true);
    // 1 MiB of two-byte letters is 2 MiB of UTF-8.
    expect(read('é'.repeat(MiB / 2 + 1))).toEqual({ cards: [], cardLines: [], problems: [], truncated: true });
  });

  it.each([
    ['exactly the limit in two-byte letters', 'é'.repeat(MiB / 2), false],
    ['one byte over, the last letter after many counting steps', `${'é'.repeat(MiB / 2 - 1)}abc`, true],
    ['surrogate pairs up to the limit', '😀'.repeat(MiB / 4), false],
    ['surrogate pairs one over', `${'😀'.repeat(MiB / 4)}a`, true],
  ])('counts the UTF-8 bytes of %s', (_, text, truncated) => {
    expect(read(text).truncated).toBe(truncated);
  });

  it('counts problems beyond 100', () => {
    const text = Array.from({ length: 130 }, () => card('FN:A', 'BDAY:nope')).join('\r\n');
    const { problems } = read(text);
    expect(problems).toHaveLength(101);
    expect(problems.at(-1)).toEqual({ line: 0, message: '30 more problems are not listed' });
  });

  it('decodes UTF-16 files with a byte-order mark', () => {
    const text = card('FN:Žiga');
    const le = new Uint8Array([0xff, 0xfe, ...Array.from(text).flatMap((ch) => [ch.charCodeAt(0) & 255, ch.charCodeAt(0) >> 8])]);
    const be = new Uint8Array([0xfe, 0xff, ...Array.from(text).flatMap((ch) => [ch.charCodeAt(0) >> 8, ch.charCodeAt(0) & 255])]);
    expect(read(vcardFileText(le)).cards[0]?.fn).toBe('Žiga');
    expect(read(vcardFileText(be)).cards[0]?.fn).toBe('Žiga');
  });
});

describe('prepareImport', () => {
  const existing = contact('note:ana', 'Ana Novak', { email: 'ana@example.com', phone: '+386 31 111 222' });
  const state = stateOf([inbox, existing]);

  it('builds details, notes and warnings from a card', () => {
    const { rows } = prepareImport(card(
      'FN:Bo', 'EMAIL:bo@home.example', 'EMAIL;TYPE=pref,work:bo@work.example', 'ORG:Acme', 'TITLE:Cook',
      'BDAY:--0229', 'CATEGORIES:a,b', 'PHOTO:x', 'NOTE:Met at the fair',
    ), state);
    expect(rows[0]).toMatchObject({
      title: 'Bo',
      details: { ...emptyDetails(), email: 'bo@work.example', organisation: 'Acme', tags: 'a, b' },
      notes: 'Met at the fair\n\nEmail: bo@home.example\n\nEmail (work): bo@work.example\n\nRole: Cook\n\nBirthday: --02-29',
      warnings: [
        'Not imported: PHOTO',
        'The preferred contact method is in the main field. All parsed values and labels are retained in Notes.',
        'Birthday without a year is kept in Notes.',
      ],
      error: '', duplicate: '', selected: true,
    });
  });

  it.each([
    ['email', ['FN:Someone', 'EMAIL:ANA@example.com'], 'Ana Novak'],
    ['phone digits', ['FN:Someone', 'TEL:+386 31 111-222'], 'Ana Novak'],
    ['title', ['FN: ana novak '], 'Ana Novak'],
    ['an earlier row', ['FN:Cene', 'EMAIL:same@example.com'], 'Cene'],
  ])('finds a duplicate by %s and leaves it unselected', (_, lines, duplicate) => {
    const earlier = card('FN:Cene', 'EMAIL:same@example.com');
    const { rows } = prepareImport(`${earlier}\r\n${card(...lines)}`, state);
    expect(rows[1]).toMatchObject({ duplicate, selected: false });
  });

  it.each([
    ['a missing name', ['EMAIL:x@example.com'], 'A contact name must contain 1–200 characters'],
    ['a long address', [`FN:A`, `ADR:;;${'s'.repeat(301)};;;;`], 'Address must be at most 300 characters'],
    ['notes over the contact text limit', ['FN:A', ...Array.from({ length: 60 }, (_, i) => `NOTE:${String(i).padEnd(8000, 'n')}`)],
      'The notes of this contact are longer than 400,000 characters, so it cannot be imported'],
  ])('gives %s a row error and keeps the other rows', (_, lines, error) => {
    const { rows } = prepareImport(`${card(...lines)}\r\n${card('FN:Fine')}`, state);
    expect(rows.map((row) => [row.error, row.selected])).toEqual([[error, false], ['', true]]);
  });

  it.each([
    ['too many cards', Array.from({ length: 201 }, (_, i) => card(`FN:C${i}`)).join('\r\n'),
      'Import up to 200 contacts and 1 MiB per file. Split the source export and try again; no contacts were imported.'],
    ['no card at all', 'hello\r\nthis is not a vCard',
      'This file holds no contacts (no BEGIN:VCARD … END:VCARD card could be read); nothing was imported.'],
  ])('refuses a file with %s', (_, text, refusal) => {
    expect(prepareImport(text, state)).toMatchObject({ rows: [], refusal });
  });
});

describe('prepareImportInSlices', () => {
  it('gives what prepareImport gives for a 200-card file against 300 contacts', async () => {
    const contacts = Array.from({ length: 300 }, (_, i) => contact(`note:c${i}`, `Contact ${i}`, { email: `c${i}@example.com` }));
    const state = stateOf([inbox, ...contacts]);
    const text = Array.from({ length: 200 }, (_, i) => card(`FN:New ${i}`, `EMAIL:c${i * 2}@example.com`, `NOTE:${'n'.repeat(2000)}`)).join('\r\n');
    const sliced = await prepareImportInSlices(text, state, async () => undefined);
    expect(sliced).toEqual(prepareImport(text, state));
    expect(sliced.rows.filter((row) => row.duplicate)).toHaveLength(150);
  });
});

describe('writeVCards', () => {
  it('writes a round trip that reads back the same fields', () => {
    const details = {
      email: 'a@b.example', phone: '+386 1 234', organisation: 'Acme; Labs, d.o.o.', birthday: '1980-02-29',
      address: 'Main St 1, Ljubljana', tags: 'a,b',
    };
    const rec = contact('note:a', 'Ana, "the" Novak', details);
    const state = stateOf([inbox, rec], { 'note:a': 'Line one\nLine two; with, punctuation \\ ok' });
    const text = writeVCards([rec], state);
    expect(text).toMatch(/^BEGIN:VCARD\r\nVERSION:3\.0\r\nFN:Ana\\, "the" Novak\r\nN:;;;;\r\n/);
    const [row] = prepareImport(text, stateOf([inbox])).rows;
    expect(row).toMatchObject({ title: 'Ana, "the" Novak', details: { ...emptyDetails(), ...details, tags: 'a, b' } });
    expect(row!.notes.startsWith('Line one\nLine two; with, punctuation \\ ok')).toBe(true);
  });

  it('writes N and no empty CATEGORIES for a bare contact', () => {
    const rec = contact('note:a', '', { tags: ' , ,' });
    expect(writeVCards([rec], stateOf([inbox, rec]))).toBe('BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Unnamed contact\r\nN:;;;;\r\nEND:VCARD\r\n');
  });

  it('folds at 74 bytes without splitting a character', () => {
    const rec = contact('note:a', 'A');
    const text = writeVCards([rec], stateOf([inbox, rec], { 'note:a': 'é'.repeat(100) }));
    const lines = text.split('\r\n').slice(0, -1);
    for (const line of lines) expect(new TextEncoder().encode(line).length).toBeLessThanOrEqual(74);
    expect(lines.filter((line) => line.startsWith(' ')).length).toBeGreaterThan(1);
    expect(read(text).cards[0]?.note).toBe('é'.repeat(100));
  });

  it.each([[0], [1001]])('refuses %i contacts', (n) => {
    const rec = contact('note:a', 'A');
    expect(() => writeVCards(Array.from({ length: n }, () => rec), stateOf([inbox, rec]))).toThrow('Export 1–1000 contacts');
  });
});

describe('findDuplicates', () => {
  it('pairs by email, then phone (7+ digits), then name, skipping archived and capping at 100', () => {
    const list = [
      contact('note:1', 'Ana', { email: 'A@x.example', phone: '031 111 222' }),
      contact('note:2', 'Other', { email: 'a@x.example ' }),
      contact('note:3', 'Third', { phone: '(031) 111-222' }),
      contact('note:4', 'ana'),
      contact('note:5', 'Short', { phone: '123' }),
      contact('note:6', 'Short2', { phone: '1-2-3' }),
      contact('note:7', 'Ana', {}, { archived: '2026-01-01T00:00:00' }),
    ];
    expect(findDuplicates(list).map((p) => `${p.left.id}/${p.right.id} ${p.reason}`)).toEqual([
      'note:1/note:2 Same email', 'note:1/note:3 Same phone', 'note:1/note:4 Same name',
    ]);
    const same = Array.from({ length: 20 }, (_, i) => contact(`note:s${i}`, 'Same'));
    expect(findDuplicates(same)).toHaveLength(100);
  });
});
