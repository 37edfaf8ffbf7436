// The contact panel as the details sidebar shows it: compact and inline, beside
// the contact overview. A contact shown full width or in a secondary pane
// already has its panel there; a second one would be a second set of drafts of
// the same contact.

import { router } from '../core/router';
import { tabs } from '../core/workspace/store';
import { ContactPanel } from './panel/ContactPanel';

/** Whether the details sidebar is beside the overview (pane 1 lists contacts, a contact open by its slug). */
export function besideOverview(activePane: number, query: URLSearchParams): boolean {
  return activePane === 0 && query.get('view') !== 'pane';
}

export default function ContactDetailsView({ note }: { note: string }) {
  if (!besideOverview(tabs.value.active, router.loc.value.query)) {
    return <p class="contact-hint contact-details-elsewhere">This contact is open in its pane.</p>;
  }
  return <ContactPanel key={note} id={note} compact />;
}
