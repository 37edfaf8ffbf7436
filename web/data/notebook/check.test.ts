import { describe, expect, it } from 'vitest';
import { base64Size, isPhotoValue } from './attachments';
import { checkNotebook } from './check';
import { utf8Length } from './common';

/** Base64 text that decodes to n bytes. */
function b64(n: number): string {
  const padding = (3 - (n % 3)) % 3;
  return 'A'.repeat(Math.ceil(n / 3) * 4 - padding) + '='.repeat(padding);
}

const file = { id: 'a1', note: 'note:1', name: 'plan.pdf', mime: 'application/pdf', added: '2026-02-03T10:00:00', size: 5, data: b64(5) };
const photo = { id: 'photo:note:1', note: 'note:1', name: 'Profile photo.jpg', mime: 'image/jpeg', added: '2026-02-03T10:00:00', size: 3, data: '/9j/' };
const drawing = { ...file, id: 'ink1', mime: 'image/png', ink: [{ color: '#1a2B3c', width: 2, points: [{ x: 0, y: 800, p: 1 }] }] };
const revision = { id: 'op:1', note: 'note:1', title: 'Ana', body: 'before', at: '2026-02-03T10:00:00' };
const template = { id: 't1', name: 'Meeting', body: '# Agenda' };
const view = { id: 'v1', name: 'Friends', query: '#friends', folder: '', pinned: false, sort: 'updated' };
const group = { id: 'g1', parent: null, label: 'Work', kind: 'group' };
const note = { id: 'b1', parent: null, label: '', kind: 'note', target: 'note:1' };
const heading = { id: 'b2', parent: null, label: '', kind: 'heading', target: 'note:1', heading: 'h-plan' };
const search = { id: 'b3', parent: null, label: '', kind: 'search', query: '', pinned: false, bookmarked: true };

const withList = (key: string, list: unknown[]) => ({ attachments: [], history: [], templates: [], views: [], [key]: list });

/** A chain of n nested groups with a note at the bottom. */
function nested(n: number) {
  const groups = Array.from({ length: n }, (_, i) => ({ id: `g${i}`, parent: i ? `g${i - 1}` : null, label: `G${i}`, kind: 'group' }));
  return [...groups, { ...note, parent: `g${n - 1}` }];
}

describe('checkNotebook', () => {
  it.each([
    ['attachments', [file, photo, drawing]],
    ['attachments', [{ ...file, size: 8_388_608, data: b64(8_388_608) }]],
    ['attachments', Array.from({ length: 4 }, (_, i) => ({ ...file, id: `f${i}`, size: 8_388_608, data: b64(8_388_608) }))],
    ['history', [revision, { ...revision, id: 'op:2', body: 'é'.repeat(500_000) }]],
    ['templates', [template, { ...template, id: 't2', body: '' }]],
    ['views', [view, { ...view, id: 'v2', bookmarked: true, sort: 'title' }]],
    ['bookmarks', [group, { ...note, id: 'b5', parent: 'g1' }, note, heading, search, { ...search, id: 'b4', query: 'ana', bookmarked: false }]],
    ['bookmarks', nested(12)],
  ])('accepts valid %s', (key, list) => {
    expect(checkNotebook(withList(key, list))).toBeNull();
  });

  it('accepts a notebook without lists, and one holding further keys', () => {
    expect(checkNotebook({})).toBeNull();
    expect(checkNotebook({ ...withList('views', []), later: { kept: true } })).toBeNull();
  });

  it.each([
    ['not an object', [], 'Invalid notebook resources'],
    ['a list that is not a list', { attachments: {} }, 'Invalid notebook resources'],
    ['1001 attachments', withList('attachments', Array.from({ length: 1001 }, (_, i) => ({ ...file, id: `f${i}` }))), 'Invalid notebook resources'],
    ['101 templates', withList('templates', Array.from({ length: 101 }, (_, i) => ({ ...template, id: `t${i}` }))), 'Invalid notebook resources'],
    ['101 views', withList('views', Array.from({ length: 101 }, (_, i) => ({ ...view, id: `v${i}` }))), 'Invalid notebook resources'],
  ])('refuses %s', (_name, notebook, message) => {
    expect(checkNotebook(notebook)).toBe(message);
  });

  const invalidFile = 'Invalid attachment (maximum 8 MiB per file)';
  it.each([
    ['a bad id', { ...file, id: 'a b' }, invalidFile],
    ['a long id', { ...file, id: 'a'.repeat(101) }, invalidFile],
    ['a blank name', { ...file, name: '  ' }, invalidFile],
    ['a slash in the name', { ...file, name: 'a/b' }, invalidFile],
    ['a line break in the name', { ...file, name: 'a\nb' }, invalidFile],
    ['a bad type', { ...file, mime: 'pdf' }, invalidFile],
    ['size 0', { ...file, size: 0, data: '' }, invalidFile],
    ['more than 8 MiB', { ...file, size: 8_388_609, data: b64(8_388_609) }, invalidFile],
    ['data that decodes to another size', { ...file, data: 'AAAAAA==' }, invalidFile],
    ['data that is not Base64', { ...file, data: 'AA*A' + b64(2) }, invalidFile],
    ['a drawing that is not a PNG', { ...drawing, mime: 'image/jpeg' }, 'Invalid drawing'],
    ['a stroke without a colour', { ...drawing, ink: [{ width: 2, points: [] }] }, 'Invalid stroke'],
    ['a stroke too wide', { ...drawing, ink: [{ color: '#000000', width: 31, points: [] }] }, 'Invalid stroke'],
    ['a point off the page', { ...drawing, ink: [{ color: '#000000', width: 1, points: [{ x: 1201, y: 0, p: 0 }] }] }, 'Invalid drawing point'],
    ['too many points', { ...drawing, ink: [{ color: '#000000', width: 1, points: Array(100_001).fill({ x: 1, y: 1, p: 1 }) }] }, 'Drawing is too detailed'],
    ['a photo of another note', { ...photo, id: 'photo:note:2' }, 'Invalid profile photo'],
    ['a photo that is not a JPEG', { ...photo, mime: 'image/png' }, 'Invalid profile photo'],
    ['a photo too large for a photo value', { ...photo, size: 524_985, data: b64(524_985) }, 'Invalid profile photo'],
  ])('refuses an attachment with %s', (_name, attachment, message) => {
    expect(checkNotebook(withList('attachments', [attachment]))).toBe(message);
  });

  it('refuses a duplicate attachment id and more than 32 MiB in all', () => {
    expect(checkNotebook(withList('attachments', [file, { ...file, note: 'note:2' }]))).toBe('Duplicate attachment');
    const big = { ...file, size: 8_388_608, data: b64(8_388_608) };
    const five = [0, 1, 2, 3].map((i) => ({ ...big, id: `f${i}` })).concat({ ...file, id: 'f4', size: 1, data: b64(1) });
    expect(checkNotebook(withList('attachments', five))).toBe('Attachments exceed the 32 MiB vault allowance. Remove an attachment first.');
  });

  it.each([
    ['a bad id', [{ ...revision, id: '' }], 'Invalid revision'],
    ['a long title', [{ ...revision, title: 'x'.repeat(1001) }], 'Invalid revision'],
    ['a missing body', [{ ...revision, body: undefined }], 'Invalid revision'],
    ['a long time', [{ ...revision, at: 'x'.repeat(41) }], 'Invalid revision'],
    ['401 revisions', Array.from({ length: 401 }, (_, i) => ({ ...revision, id: `r${i}` })), 'History exceeds its allowance'],
    // 9 × 500,000 two-byte characters is over 4 MiB of UTF-8 though under 4,194,304 characters
    ['over 4 MiB of UTF-8', Array.from({ length: 9 }, (_, i) => ({ ...revision, id: `r${i}`, body: 'é'.repeat(500_000) })), 'History exceeds its allowance'],
  ])('refuses history with %s', (_name, list, message) => {
    expect(checkNotebook(withList('history', list))).toBe(message);
  });

  it.each([
    ['templates', { ...template, name: ' ' }, 'Invalid template'],
    ['templates', { ...template, body: 'x'.repeat(500_001) }, 'Invalid template'],
    ['templates', { ...template, id: 't/1' }, 'Invalid template'],
    ['views', { ...view, sort: 'name' }, 'Invalid saved view'],
    ['views', { ...view, pinned: undefined }, 'Invalid saved view'],
    ['views', { ...view, bookmarked: 'yes' }, 'Invalid saved view'],
    ['views', { ...view, folder: 'x'.repeat(151) }, 'Invalid saved view'],
  ])('refuses %s holding %j', (key, entry, message) => {
    expect(checkNotebook(withList(key, [entry]))).toBe(message);
  });

  // in the order the rules run
  it.each([
    ['an unknown kind', { ...note, kind: 'file' }, 'Invalid bookmark'],
    ['a field of another kind', { ...note, heading: 'h-x' }, 'Invalid bookmark field'],
    ['a bad id', { ...note, id: 'b 1' }, 'Invalid bookmark'],
    ['a control character in the label', { ...note, label: 'a\tb' }, 'Invalid bookmark'],
    ['a label of 101 characters', { ...note, label: 'x'.repeat(101) }, 'Invalid bookmark'],
    ['a bad target', { ...note, target: 'Note:1' }, 'Invalid bookmark target'],
    ['an empty heading id', { ...heading, heading: '' }, 'Invalid heading bookmark'],
    ['a blank group name', { ...group, label: ' ' }, 'Name the bookmark group'],
    ['a search with neither query nor filter', { ...search, bookmarked: false, pinned: true }, 'Enter a search before bookmarking it'],
    ['a search flag that is not a boolean', { ...search, pinned: 1 }, 'Invalid bookmark'],
  ])('refuses a bookmark with %s', (_name, bookmark, message) => {
    expect(checkNotebook(withList('bookmarks', [bookmark]))).toBe(message);
  });

  it.each([
    ['501 bookmarks', Array.from({ length: 501 }, (_, i) => ({ ...note, id: `b${i}`, target: `note:${i}` })), 'Keep up to 500 bookmarks'],
    ['a duplicate id', [note, { ...note, target: 'note:2' }], 'Invalid bookmark'],
    ['13 levels of groups', nested(13), 'Bookmark groups cannot contain themselves or exceed 12 levels'],
    ['a group inside itself', [{ ...group, parent: 'g1' }], 'Bookmark groups cannot contain themselves or exceed 12 levels'],
    ['two groups inside each other', [{ ...group, parent: 'g2' }, { ...group, id: 'g2', label: 'B', parent: 'g1' }], 'Bookmark groups cannot contain themselves or exceed 12 levels'],
    ['a parent that is not a group', [note, { ...heading, parent: 'b1' }], 'Bookmark groups cannot contain themselves or exceed 12 levels'],
    ['a missing parent', [{ ...note, parent: 'gone' }], 'Bookmark groups cannot contain themselves or exceed 12 levels'],
    ['one note twice in a group', [note, { ...note, id: 'b9', label: 'Again' }], 'Already bookmarked in this group'],
    ['groups named alike', [group, { ...group, id: 'g2', label: 'WORK' }], 'Already bookmarked in this group'],
    ['one search twice', [search, { ...search, id: 'b9', pinned: true }], 'Already bookmarked in this group'],
  ])('refuses bookmarks with %s', (_name, list, message) => {
    expect(checkNotebook(withList('bookmarks', list))).toBe(message);
  });

  it('allows one note bookmarked in two groups and a heading beside its note', () => {
    expect(checkNotebook(withList('bookmarks', [group, note, { ...note, id: 'b9', parent: 'g1' }, heading]))).toBeNull();
  });
});

describe('helpers', () => {
  it.each([
    ['', 0],
    ['AAAA', 3],
    ['AAA=', 2],
    ['AA==', 1],
    ['A===', -1],
    ['AAA', -1],
    ['AA=A', -1],
    ['=AAA', -1],
    ['AA==AAAA', -1],
    ['AB-_', -1],
    ['AAA\n', -1],
  ])('base64Size(%j) = %i', (data, size) => {
    expect(base64Size(data)).toBe(size);
  });

  it.each([
    ['data:image/jpeg;base64,/9j/4AAQ', true],
    ['data:image/jpeg;base64,/9j/4AA===', false],
    ['data:image/png;base64,iVBO', false],
    [`data:image/jpeg;base64,${'A'.repeat(700_000 - 23)}`, true],
    [`data:image/jpeg;base64,${'A'.repeat(700_001 - 23)}`, false],
  ])('isPhotoValue(%s…)', (value, expected) => {
    expect(isPhotoValue(value)).toBe(expected);
  });

  it.each([
    ['abc', 3],
    ['é', 2],
    ['€', 3],
    ['😀', 4],
    ['\ud800', 3],
  ])('utf8Length(%j) = %i', (text, bytes) => {
    expect(utf8Length(text)).toBe(bytes);
    expect(utf8Length(text)).toBe(Buffer.byteLength(text));
  });
});
