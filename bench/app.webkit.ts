// The app bench's start-up and create-a-contact paths in WebKitGTK, the engine
// the host embeds, driven through WebKitWebDriver. WebDriver cannot run a
// script before a page's own, so the session does not wait for loads: right
// after each navigation the page is asked, again and again, until its new
// document answers, and the start-up marks are set up then — the app's module
// script runs only once the document is parsed and then opens the vault, so
// the marks are in place long before the shell shows (a start where they are
// not is measured again).

import { LIST_ROUTE, START_MARKS, timeCreates, timeStarts, type AppFigures, type Marks } from './app.marks';
import { APPEAR, openInWebKit, type WebKitPage } from './webkit';

const ATTEMPTS = 5;
const ANSWER_WITHIN_MS = 60_000;

// Sets up the marks in the app's new document, or says why not.
const WATCH = `
  if (location.href === 'about:blank') return 'not yet';
  if (document.querySelector('.workspace')) return 'late';
  ${START_MARKS}
  return 'watching';`;

const UNTIL_LIST = `
  const done = arguments[arguments.length - 1];
  const marks = window.__startMarks;
  if (marks.list !== undefined) return done(marks);
  const observer = new MutationObserver(() => {
    if (marks.list === undefined) return;
    observer.disconnect();
    done(marks);
  });
  observer.observe(document, { subtree: true, childList: true });`;

// From the press on "Create contact" until the details sidebar shows the new name,
// pressed and typed from the page itself.
const CREATE_ONE = `
  const [name, done] = arguments;
  ${APPEAR}
  (async () => {
    await appear(() => document.querySelector('.contact-selection-row'));
    document.querySelector('button.contact-new').click();
    const input = await appear(() => document.querySelector('[aria-label="New contact"] #new-contact-name'));
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(input, name);
    input.dispatchEvent(new Event('input', { bubbles: true }));
    const create = input.form.querySelector('button[type="submit"]');
    const shown = () => document.querySelector('[aria-label="Contact details"] input[aria-label="Name"]')?.value === name;
    const start = performance.now();
    create.dispatchEvent(new PointerEvent('pointerdown', { bubbles: true, cancelable: true, composed: true }));
    create.dispatchEvent(new MouseEvent('mousedown', { bubbles: true, cancelable: true, composed: true }));
    create.dispatchEvent(new PointerEvent('pointerup', { bubbles: true, cancelable: true, composed: true }));
    create.dispatchEvent(new MouseEvent('mouseup', { bubbles: true, cancelable: true, composed: true }));
    create.click();
    await appear(shown);
    done(performance.now() - start);
  })().catch((error) => done({ error: String((error && error.message) || error) }));`;

/** Asks `body` of the page until it answers something other than "not yet". */
async function answer(page: WebKitPage, body: string, what: string): Promise<string> {
  const deadline = Date.now() + ANSWER_WITHIN_MS;
  while (Date.now() < deadline) {
    // Between the start of a navigation and its commit a script may fail; ask again.
    const reply = await page.runNow<string>(body).catch(() => 'not yet');
    if (reply !== 'not yet') return reply;
  }
  throw new Error(`WebKitGTK: ${what} within ${ANSWER_WITHIN_MS / 1000} s`);
}

async function startUp(page: WebKitPage, url: string): Promise<Marks> {
  for (let attempt = 0; attempt < ATTEMPTS; attempt++) {
    await page.go('about:blank');
    await answer(page, `return location.href === 'about:blank' ? 'left' : 'not yet';`, 'the page did not leave the app');
    await page.go(`${url}${LIST_ROUTE}`);
    if ((await answer(page, WATCH, 'the app did not load')) === 'watching') return page.run<Marks>(UNTIL_LIST);
  }
  throw new Error(`WebKitGTK: the app showed before its start could be watched, ${ATTEMPTS} times`);
}

async function createOne(page: WebKitPage, name: string): Promise<number> {
  const took = await page.run<number | { error: string }>(CREATE_ONE, name);
  if (typeof took !== 'number') throw new Error(`WebKitGTK, creating a contact: ${took.error}`);
  return took;
}

/** Seeds the vault of `url`'s origin with `contacts` and measures there. */
export async function measureInWebKit(url: string, seed: string, contacts: number): Promise<AppFigures> {
  // A path the app does not run on (the host answers 404, with no policy against scripts).
  const page = await openInWebKit(`${url}bench-seed`, { pageLoadStrategy: 'none' });
  try {
    await answer(page, `return location.href.endsWith('/bench-seed') && document.readyState === 'complete' ? 'ready' : 'not yet';`, 'the seeding page did not load');
    const seeded = await page.run<string>(
      `const [seed, contacts, done] = arguments;
       (0, eval)(seed);
       window.seedAppVault(contacts).then(() => done('seeded'), (e) => done(String((e && e.message) || e)));`,
      seed,
      contacts,
    );
    if (seeded !== 'seeded') throw new Error(`WebKitGTK, seeding the vault: ${seeded}`);

    const { apps, lists } = await timeStarts(() => startUp(page, url));
    const creates = await timeCreates((name) => createOne(page, name), () => page.runNow(`location.hash = arguments[0];`, LIST_ROUTE));
    return { apps, lists, creates };
  } finally {
    await page.close();
  }
}
