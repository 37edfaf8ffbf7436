// The page the contact-search benchmark drives in Chromium: the real overview
// over a generated workspace of 10,000 contacts. With `touch=1` every third
// contact also keeps a rhythm and a last-in-touch day, for "Out of touch", and
// the keep-in-touch calendar layer is offered for timing.

import { render } from 'preact';
import { buildState } from '../web/data/index';
import { detailsJson, readDetails } from '../web/data/contact/details';
import { appState, setState } from '../web/data/state/app';
import type { ItemRec, NoteProperty, Rec } from '../web/data/types';
import { ContactOverview } from '../web/contacts/overview/ContactOverview';
import { touchItems } from '../web/contacts/touch/calendarLayer';
import { RHYTHM_PROPERTY_ID, RHYTHM_PROPERTY_NAME, RHYTHMS } from '../web/contacts/touch/rhythm';
import { UnsavedWork } from '../web/core/drafts/unsavedWork';
import { FloatingLayers } from '../web/core/overlays/OverlayHosts';
import { generateDocument } from './workspace';

const params = new URLSearchParams(location.search);
const count = Number(params.get('contacts') ?? 10_000);
const document_ = generateDocument(count, Number(params.get('note') ?? 1_000));

/** Every third contact: a rhythm and a last-in-touch day spread over a year. */
function withRhythm(rec: Rec, i: number): Rec {
  const note = rec as ItemRec;
  if (rec.type !== 'item' || !note.body || i % 3 !== 0) return rec;
  const read = readDetails(rec);
  if (!read.ok) return rec;
  const lastContact = `2025-${String(1 + (i % 12)).padStart(2, '0')}-${String(1 + (i % 28)).padStart(2, '0')}`;
  const properties = (note.body.properties ?? []).map(
    (p): NoteProperty => (p.id === 'kesto-product-details' ? { ...p, type: 'text', value: detailsJson({ ...read.details, lastContact }) } : p),
  );
  const rhythm = RHYTHMS[1 + (i % 5)]!.id;
  properties.unshift({ id: RHYTHM_PROPERTY_ID, name: RHYTHM_PROPERTY_NAME, type: 'text', value: rhythm });
  return { ...note, body: { ...note.body, properties } };
}

const recs = params.get('touch') === '1' ? document_.recs.map(withRhythm) : document_.recs;
setState(buildState(recs, document_.bodies, 1));

const root = document.getElementById('app')!;
render(
  <>
    <ContactOverview
      ports={{ dispatch: async () => ({ ok: true }), state: () => appState.state.peek() }}
      registry={new UnsavedWork(() => () => undefined)}
      flushBefore={async () => undefined}
      navigate={() => undefined}
    />
    {/* The filter menu opens in the page's menu layer. */}
    <FloatingLayers />
  </>,
  root,
);
Object.assign(window, {
  benchReady: true,
  /** The layer's items for a range of the current state. */
  benchTouchLayer: (from: string, to: string) => touchItems(appState.state.peek(), { from, to }).length,
});
