import { spawnSync } from 'node:child_process';
import { request } from 'node:http';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import type { BrowserContext } from 'playwright-core';
import { launchChromium } from './support/chromium';
import { assertHostBuilt, freshHome, hostBinary, serveApp, type Served } from './support/host';

function runHost(args: string[], env: NodeJS.ProcessEnv = process.env) {
  return spawnSync(hostBinary, args, { env, encoding: 'utf8', timeout: 20_000 });
}

/** A raw GET with a chosen Host header, as a page of another site would send after DNS rebinding. */
function get(url: string, host?: string, method = 'GET', address = '127.0.0.1'): Promise<{ status: number; headers: Record<string, unknown> }> {
  return new Promise((done, fail) => {
    const target = new URL(url);
    const req = request(
      { host: address, port: target.port, path: target.pathname + target.search, method, headers: host ? { Host: host } : {} },
      (res) => {
        res.resume();
        res.on('end', () => done({ status: res.statusCode ?? 0, headers: res.headers }));
      },
    );
    req.on('error', fail);
    req.end();
  });
}

describe('starting the host', () => {
  beforeAll(() => assertHostBuilt());

  test('without a display it ends at once with status 101 and says why', () => {
    const env: NodeJS.ProcessEnv = { ...process.env, ...freshHome() };
    delete env.DISPLAY;
    delete env.WAYLAND_DISPLAY;
    const result = runHost([], env);
    expect(result.status).toBe(101);
    expect(result.stderr).toMatch(/^Could not start the local application: cannot open a display/);
  });

  test.each([
    [['--serve', 'eighty'], "Invalid port 'eighty': expected a number from 0 to 65535."],
    [['--serve', '70000'], "Invalid port '70000': expected a number from 0 to 65535."],
    [['--open', 'file:///etc/passwd'], "Unknown argument '--open'."],
  ])('refuses the arguments %j with a clear message', (args, message) => {
    const result = runHost(args);
    expect(result.status).toBe(2);
    expect(result.stderr).toContain(message);
    expect(result.stderr).toContain('Usage: brem-rovivi');
  });

  test('a port already in use is a start-up failure, not a silent exit', async () => {
    const served = await serveApp();
    try {
      const result = runHost(['--serve', new URL(served.url).port]);
      expect(result.status).toBe(101);
      expect(result.stderr).toMatch(/Could not start the local application: cannot listen on 127\.0\.0\.1:\d+/);
    } finally {
      await served.stop();
    }
  });
});

describe('serving on loopback', () => {
  let served: Served;
  let browser: BrowserContext;

  beforeAll(async () => {
    served = await serveApp();
    browser = await launchChromium();
  });

  afterAll(async () => {
    await browser?.close();
    await served?.stop();
  });

  test('answers its own host names only, and only GET and HEAD', async () => {
    const port = new URL(served.url).port;
    const cases: [string | undefined, string, number][] = [
      [undefined, 'GET', 200],
      [`localhost:${port}`, 'HEAD', 200],
      [`rebound.example:${port}`, 'GET', 421],
      ['127.0.0.1', 'GET', 421],
      [undefined, 'POST', 405],
      [undefined, 'DELETE', 405],
    ];
    for (const [host, method, status] of cases) {
      expect((await get(served.url, host, method)).status, `${method} Host ${host}`).toBe(status);
    }
  });

  test('holds the IPv6 loopback address too, where browsers look for "localhost" first', async () => {
    const port = new URL(served.url).port;
    expect((await get(served.url, `[::1]:${port}`, 'GET', '::1')).status).toBe(200);
    expect((await get(served.url, `localhost:${port}`, 'GET', '::1')).status).toBe(200);
  });

  test('serves the document under its policy and unknown paths as 404', async () => {
    const document = await get(served.url + 'index.html?kesto-window=x');
    expect(document.headers['content-security-policy']).toMatch(/^default-src 'none'; script-src 'self'( 'sha256-[A-Za-z0-9+/=]+')+;/);
    expect(document.headers['content-type']).toBe('text/html; charset=utf-8');
    expect(document.headers['content-security-policy']).toMatch(/; frame-ancestors 'none'$/);
    expect(document.headers['cross-origin-opener-policy']).toBe('same-origin');
    expect((await get(served.url + 'contacts/ana')).status).toBe(404);
  });

  test('the page can reach nothing but its own origin', async () => {
    const page = await browser.newPage();
    await page.goto(served.url);
    const blocked = await page.evaluate(async () => {
      const violations: string[] = [];
      document.addEventListener('securitypolicyviolation', (event) => violations.push(event.effectiveDirective));
      const outcome = await fetch('https://example.com/').then(() => 'reached', () => 'blocked');
      const script = document.createElement('script');
      script.textContent = 'window.injected = true';
      document.body.append(script);
      await new Promise((done) => setTimeout(done, 100));
      return { outcome, injected: (window as unknown as { injected?: boolean }).injected ?? false, violations };
    });
    expect(blocked.outcome).toBe('blocked');
    expect(blocked.injected).toBe(false);
    expect(blocked.violations).toEqual(expect.arrayContaining(['connect-src', 'script-src-elem']));
  });
});
