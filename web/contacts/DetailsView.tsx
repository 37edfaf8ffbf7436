// The contact panel as the details sidebar shows it: compact and inline.

import { ContactPanel } from './panel/ContactPanel';

export default function ContactDetailsView({ note }: { note: string }) {
  return <ContactPanel key={note} id={note} compact />;
}
