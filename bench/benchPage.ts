// A bench page of its own (an entry module and stylesheets, no vault), built by
// Vite and served on loopback for Chromium.

import { createServer, type Server } from 'node:http';
import { existsSync, mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { extname, join, resolve } from 'node:path';
import { build } from 'vite';

const TYPES: Record<string, string> = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css' };

export interface BenchPage {
  url: string;
  close(): void;
}

/** Builds `entry` (a file in bench/) with the named web/assets stylesheets around `body`, and serves it. */
export async function serveBenchPage(name: string, entry: string, stylesheets: readonly string[], body: string): Promise<BenchPage> {
  const root = mkdtempSync(join(tmpdir(), `rovivi-${name}-bench-`));
  const css = stylesheets.map((file) => `<link rel="stylesheet" href="${resolve(import.meta.dirname, '../web/assets', file)}">`).join('');
  const script = resolve(import.meta.dirname, entry);
  writeFileSync(join(root, 'index.html'), `<!doctype html><meta charset="utf-8">${css}${body}<script type="module" src="${script}"></script>`);
  const dir = join(root, 'dist');
  await build({
    root,
    configFile: false,
    logLevel: 'warn',
    base: './',
    oxc: { jsx: { runtime: 'automatic', importSource: 'preact' } },
    build: { outDir: dir, emptyOutDir: true, target: 'es2022', modulePreload: { polyfill: false } },
  } as Parameters<typeof build>[0]);
  const server: Server = createServer((req, res) => {
    const path = join(dir, decodeURIComponent(new URL(req.url ?? '/', 'http://x').pathname));
    const file = existsSync(path) && !path.endsWith('/') ? path : join(dir, 'index.html');
    res.writeHead(200, { 'content-type': TYPES[extname(file)] ?? 'application/octet-stream' });
    res.end(readFileSync(file));
  });
  await new Promise<void>((done) => server.listen(0, '127.0.0.1', done));
  const port = (server.address() as { port: number }).port;
  return { url: `http://127.0.0.1:${port}/index.html`, close: () => server.close() };
}
