// Contacts in the real app window, driven through WebKitWebDriver.

import { waitFor, type HostSession } from './webdriver';

/** Creates a contact from the library's "New contact" panel and waits until its page shows. */
export async function createContact(session: HostSession, name: string, slug: string): Promise<void> {
  await session.execute(`location.hash = '#/notes?library=all'`);
  await waitFor(() => session.execute<boolean>('return !!document.querySelector(\'input[type="search"]\')'), Boolean, 'the overview', 30_000);
  await session.click(await session.find('input[type="search"]'));
  await session.execute(`dispatchEvent(new CustomEvent('brem-new-contact', { detail: {} }))`);
  await waitFor(() => session.execute<boolean>('return !!document.querySelector("#new-contact-name")'), Boolean, 'the new-contact panel');
  await session.type(await session.find('#new-contact-name'), name);
  await session.click(await session.find('aside[aria-label="New contact"] button[type="submit"]'));
  await waitFor(() => session.execute<string>('return location.hash'), (hash) => hash.startsWith(`#/notes/${slug}`), 'the new contact');
}

/** The titles of the library's contact rows. */
export const rowTitles = (session: HostSession) =>
  session.execute<string[]>('return [...document.querySelectorAll(".contact-row-title")].map((row) => row.textContent)');
