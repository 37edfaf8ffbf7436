// The exchange bench's two responsiveness paths in WebKitGTK, the engine the
// host embeds, driven through WebKitWebDriver: a 200-card vCard file read into
// its review, and a large photo normalised and stored on a new contact.
// WebKitGTK reports no long tasks, so a timer heartbeat inside the page gives
// the longest main-thread stall instead.

import { APPEAR, openInWebKit } from './webkit';

export interface WebKitStalls {
  vcard: number;
  photo: number;
}

const RUN = `
  const [vcard, photo, done] = arguments;
  ${APPEAR}
  const frame = () => new Promise((next) => requestAnimationFrame(() => setTimeout(next, 0)));
  // The longest gap between timer tasks until stopped.
  const heartbeat = () => {
    let last = performance.now();
    let worst = 0;
    let running = true;
    const beat = () => {
      const at = performance.now();
      worst = Math.max(worst, at - last);
      last = at;
      if (running) setTimeout(beat, 0);
    };
    setTimeout(beat, 0);
    return () => {
      running = false;
      return Math.round(Math.max(worst, performance.now() - last));
    };
  };
  const choose = (input, file) => {
    const transfer = new DataTransfer();
    transfer.items.add(file);
    input.files = transfer.files;
    const stop = heartbeat();
    input.dispatchEvent(new Event('change', { bubbles: true }));
    return stop;
  };
  const button = (root, text) => [...root.querySelectorAll('button')].find((b) => b.textContent.trim() === text);
  (async () => {
    const importInput = await appear(() => document.querySelector('input[aria-label="Import contacts from vCard"]'));
    let stop = choose(importInput, new File([vcard], 'contacts.vcf', { type: 'text/vcard' }));
    await appear(() => document.querySelectorAll('.vcard-row').length === 200);
    await frame();
    const vcardStall = stop();
    button(document, 'Cancel review').click();

    document.querySelector('button.contact-new').click();
    const name = await appear(() => document.querySelector('[aria-label="New contact"] #new-contact-name'));
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(name, 'Ana');
    name.dispatchEvent(new Event('input', { bubbles: true }));
    name.form.querySelector('button[type="submit"]').click();
    await appear(() => location.hash.startsWith('#/notes/ana'));
    location.hash = '#/notes/ana?view=pane';
    const photoInput = await appear(() => document.querySelector('.contact-panel input[aria-label="Profile photo"]'));
    const bytes = Uint8Array.from(atob(photo), (c) => c.charCodeAt(0));
    stop = choose(photoInput, new File([bytes], 'big.png', { type: 'image/png' }));
    await appear(() => button(photoInput.closest('.contact-panel'), 'Change photo'));
    await frame();
    done({ vcard: vcardStall, photo: stop() });
  })().catch((error) => done({ error: String((error && error.message) || error) }));`;

/** One run on a fresh vault of `url`'s origin. */
export async function stallsInWebKit(url: string, vcard: string, photoBase64: string): Promise<WebKitStalls> {
  const page = await openInWebKit(`${url}#/notes?library=all`);
  try {
    const result = await page.run<WebKitStalls | { error: string }>(RUN, vcard, photoBase64);
    if ('error' in result) throw new Error(`WebKitGTK: ${result.error}`);
    return result;
  } finally {
    await page.close();
  }
}
