// The page the contact-search benchmark drives in Chromium: the real overview
// over a generated workspace of 10,000 contacts.

import { render } from 'preact';
import { buildState } from '../web/data/index';
import { appState, setState } from '../web/data/state/app';
import { ContactOverview } from '../web/contacts/overview/ContactOverview';
import { UnsavedWork } from '../web/core/drafts/unsavedWork';
import { generateDocument } from './workspace';

const params = new URLSearchParams(location.search);
const count = Number(params.get('contacts') ?? 10_000);
const document_ = generateDocument(count, Number(params.get('note') ?? 1_000));
setState(buildState(document_.recs, document_.bodies, 1));

const root = document.getElementById('app')!;
render(
  <ContactOverview
    ports={{ dispatch: async () => ({ ok: true }), state: () => appState.state.peek() }}
    registry={new UnsavedWork(() => () => undefined)}
    flushBefore={async () => undefined}
    navigate={() => undefined}
  />,
  root,
);
(window as unknown as { benchReady: boolean }).benchReady = true;
