// Speed of typing into the quick-add line (one parse per keystroke of a
// 200-character line) and of the reminder scheduler's pass over 10,000 todos
// that carry reminders (a quiet pass, and one after a single todo changed), in
// Node and in real Chromium side by side.
//
// Run: npx tsx bench/todos.ts

import { createServer } from 'node:http';
import type { AddressInfo } from 'node:net';
import { performance } from 'node:perf_hooks';
import { resolve } from 'node:path';
import { chromium } from 'playwright-core';
import { bundleForPage, median } from './support';
import { measureTodos, type TodoFigures } from './todos.scenario';

async function inChromium(): Promise<TodoFigures> {
  const script = await bundleForPage(resolve(import.meta.dirname, 'todos.page.ts'), 'todosBench');
  const server = createServer((request, response) => {
    if (request.url === '/bench.js') response.writeHead(200, { 'Content-Type': 'text/javascript; charset=utf-8' }).end(script);
    else response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' }).end('<!doctype html><meta charset="utf-8"><script src="/bench.js"></script>');
  });
  await new Promise<void>((done) => server.listen(0, '127.0.0.1', done));
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox', '--disable-gpu'] });
  try {
    const page = await browser.newPage();
    page.on('pageerror', (error) => console.error(`page error: ${error.message}`));
    await page.goto(`http://127.0.0.1:${(server.address() as AddressInfo).port}/`);
    return await page.evaluate(() => window.runTodosBench());
  } finally {
    await browser.close();
    server.close();
  }
}

const cell = (values: number[], target: number) => {
  const ms = median(values);
  return `${ms.toFixed(3)} ms (max ${Math.max(...values).toFixed(3)})${ms <= target ? '' : ` OVER ${target} ms`}`;
};

const engines: [string, TodoFigures][] = [
  ['Node', await measureTodos(() => performance.now())],
  ['Chromium', await inChromium()],
];
const rows: [string, (f: TodoFigures) => string][] = [
  ['quick add: parse per keystroke, 200 characters (< 1 ms)', (f) => cell(f.perKey, 1)],
  ['scheduler: first index of 10,000 todos (once per window)', (f) => `${f.firstIndex.toFixed(3)} ms`],
  ['scheduler: pass over 10,000 todos, nothing changed (< 5 ms)', (f) => cell(f.quiet, 5)],
  ['scheduler: pass after one of 10,000 todos changed (< 5 ms)', (f) => cell(f.changed, 5)],
];
console.log('todos, median of the runs');
console.log(`| path | ${engines.map(([name]) => name).join(' | ')} |`);
console.log(`|---|${engines.map(() => '---').join('|')}|`);
for (const [label, show] of rows) console.log(`| ${label} | ${engines.map(([, figures]) => show(figures)).join(' | ')} |`);
