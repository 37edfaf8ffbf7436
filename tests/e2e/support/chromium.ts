import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium, type Browser, type BrowserContext } from 'playwright-core';
import { serveDist, type Served } from './static-server';

/** Debian's Chromium with a fresh profile; the machine has no network, so background traffic is off. */
export async function launchChromium(): Promise<BrowserContext> {
  const profile = mkdtempSync(join(tmpdir(), 'rovivi-chromium-'));
  return chromium.launchPersistentContext(profile, {
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: [
      '--no-sandbox',
      '--disable-gpu',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
    ],
  });
}

/** The host-served page and a headless Chromium for one test file. */
export async function startServedChromium(): Promise<{ served: Served; browser: Browser }> {
  const served = await serveDist();
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox', '--disable-gpu'] });
  return { served, browser };
}

export async function stopServedChromium(served: Served | undefined, browser: Browser | undefined): Promise<void> {
  await browser?.close();
  await served?.stop();
}
