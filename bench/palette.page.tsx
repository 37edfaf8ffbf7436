// The page the palette benchmark drives in Chromium: the real palette and record
// page over a generated workspace of 10,000 contacts, 5,000 todos, 1,000 events
// and 500 persons and organizations.

import { render } from 'preact';
import { buildState, type Rec } from '../web/data/index';
import { setState } from '../web/data/state/app';
import { features, ui } from '../web/core/registry';
import { kernelFeature, registerEdition } from '../web/core/registry/edition';
import { installPalette, openPalette, PaletteLayer } from '../web/core/palette';
import RecordPage from '../web/core/recordPage/RecordPage';
import { generateDocument } from './workspace';

const STAMPS = { aliases: [], archived: null, created: '2025-06-01T10:00:00', createdBy: 'tovik@mac', updated: '2025-06-01T10:00:00', updatedBy: 'tovik@mac' };
const doc = generateDocument(10_000, 300);
const recs: Rec[] = [...doc.recs];
for (let i = 0; i < 5_000; i++) {
  recs.push({ id: `item:todo${i}`, type: 'item', slug: `todo${i}`, title: `Call contact ${i} about the garden`, ...STAMPS, task: { status: 'todo', done: i % 4 ? null : '2025-06-02T10:00:00', day: `2026-0${1 + (i % 9)}-1${i % 10}` } } as Rec);
}
for (let i = 0; i < 1_000; i++) {
  const day = `2026-0${1 + (i % 9)}-2${i % 8}`;
  recs.push({ id: `item:event${i}`, type: 'item', slug: `event${i}`, title: `Dinner with friends ${i}`, ...STAMPS, time: { start: `${day}T18:00:00`, end: `${day}T20:00:00`, allDay: false, source: 'zumo' } } as Rec);
}
for (let i = 0; i < 500; i++) {
  const type = i % 2 ? 'org' : 'person';
  recs.push({ id: `${type}:p${i}`, type, slug: `p${i}`, title: `${type === 'org' ? 'Company' : 'Person'} ${i} Novak`, ...STAMPS, folder: type === 'org' ? 'folder:wiki-people-organizations' : 'folder:wiki-people', handle: `p${i}`, tags: [], emails: [{ value: `p${i}@example.com`, pref: true }] } as unknown as Rec);
}
setState(buildState(recs, doc.bodies, 1));

features.define(kernelFeature);
registerEdition(features, ui, {
  units: [],
  sectionView: () => () => import('../web/core/registry/PendingSection'),
  reminderAction: async () => () => [],
});
installPalette();

const root = document.getElementById('app')!;
const pageRoot = document.getElementById('page')!;
render(<PaletteLayer />, root);

const frame = () => new Promise<void>((done) => requestAnimationFrame(() => setTimeout(done, 0)));
Object.assign(window, {
  benchReady: true,
  /** Milliseconds from the call until the palette's first frame has been drawn. */
  async openPaletteTimed() {
    const start = performance.now();
    openPalette('all');
    await frame();
    return performance.now() - start;
  },
  async openRecordTimed(id: string) {
    render(null, pageRoot);
    await frame();
    const start = performance.now();
    render(<RecordPage record={id} />, pageRoot);
    await frame();
    return performance.now() - start;
  },
});
