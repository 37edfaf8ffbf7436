// A "New contact" request that arrives while no overview is listening (a contact
// shown full width): the page goes to the overview, which takes the request up
// as it opens.

import type { NewContactRequest } from './overview/newContact';

let waiting: NewContactRequest | null = null;

/** Keeps the request for the overview that is about to open. */
export function handOver(request: NewContactRequest): void {
  waiting = request;
}

/** The request handed over, once. */
export function takeHandedOver(): NewContactRequest | null {
  const request = waiting;
  waiting = null;
  return request;
}
