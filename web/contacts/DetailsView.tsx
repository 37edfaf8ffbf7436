// The contact panel as the details sidebar shows it: compact and inline, beside
// the contact overview. A contact shown full width or in a secondary pane
// already has its panel there (a second one would be a second set of drafts of
// the same contact): the sidebar then gives its contact information.

import { router } from '../core/router';
import { tabs } from '../core/workspace/store';
import { appState } from '../data/state/app';
import type { ItemRec } from '../data/types';
import { ContactInformation } from './ContactInformation';
import { ContactPanel } from './panel/ContactPanel';

/** Whether the details sidebar is beside the overview (pane 1 lists contacts, a contact open by its slug). */
export function besideOverview(activePane: number, query: URLSearchParams): boolean {
  return activePane === 0 && query.get('view') !== 'pane';
}

export default function ContactDetailsView({ note }: { note: string }) {
  if (!besideOverview(tabs.value.active, router.loc.value.query)) {
    const state = appState.state.value;
    const rec = state.recs.get(note);
    if (!rec || rec.type !== 'item') return <p class="contact-hint">This contact is no longer here.</p>;
    return <ContactInformation rec={rec as ItemRec} state={state} />;
  }
  return <ContactPanel key={note} id={note} compact />;
}
