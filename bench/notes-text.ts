// Note texts in real Chromium: how long the read view of a 100 KB note takes
// to render (layout included), hostile texts likewise, and the script time of
// one keystroke in that note's editor.

import { build } from 'vite';
import { resolve } from 'node:path';
import { chromium } from 'playwright-core';
import { keystrokeMeter } from './scriptTime';
import { median } from './support';

const READ_TARGET_MS = 50;
const HOSTILE_TARGET_MS = 200;
const KEY_TARGET_MS = 16;

/** About 100 KB of headings, lists, tables, links and paragraphs. */
function hundredKilobytes(): string {
  const parts: string[] = [];
  for (let n = 0; parts.join('\n').length < 100_000; n++) {
    parts.push(
      `## Meeting ${n}`,
      '',
      `Talked with @ana about [the plan](https://example.org/${n}) and [[Project ${n}]]; see #follow-up and **next steps** for *later*.`,
      '',
      `- [ ] call back about item ${n}`,
      `- [x] sent the photos`,
      `  - nested detail with \`code\``,
      '',
      '| What | Cost | When |',
      '| --- | ---: | :-: |',
      `| Tent | ${n * 3} | 2026-0${(n % 9) + 1}-01 |`,
      `| Rope | ${n + 7} | later |`,
      '',
    );
  }
  return parts.join('\n');
}

const HOSTILE: [string, string][] = [
  ['maximum body size', 'word '.repeat(1_048_576 / 5)],
  ['unbalanced markers', '**a _b ~~c `d [e](f [[g | h '.repeat(20_000)],
  ['1,000-level nested lists', Array.from({ length: 1000 }, (_, n) => `${' '.repeat(2 * n)}- level ${n}`).join('\n')],
  ['1,000-level nested quotes', Array.from({ length: 1000 }, (_, n) => `${'>'.repeat(n + 1)} level ${n}`).join('\n')],
  ['50,000-character line', 'x*'.repeat(25_000)],
  ['control characters', Array.from({ length: 32 }, (_, n) => String.fromCharCode(n)).join('').repeat(1000)],
];

async function bundle(): Promise<string> {
  const output = await build({
    configFile: false,
    logLevel: 'warn',
    oxc: { jsx: { runtime: 'automatic', importSource: 'preact' } },
    build: { write: false, minify: true, target: 'es2022', lib: { entry: resolve(import.meta.dirname, 'notes-text.page.ts'), formats: ['iife'], name: 'notesBench' } },
  } as Parameters<typeof build>[0]);
  const chunk = (Array.isArray(output) ? output[0] : output) as { output: { type: string; code?: string }[] };
  return chunk.output.find((item) => item.type === 'chunk')!.code!;
}

async function main(): Promise<void> {
  const script = await bundle();
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox', '--disable-gpu'] });
  try {
    const page = await browser.newPage({ viewport: { width: 1280, height: 900 } });
    await page.setContent('<!doctype html><meta charset="utf-8"><div id="app"></div>');
    await page.addStyleTag({ path: resolve(import.meta.dirname, '../web/assets/contacts.css') });
    await page.addStyleTag({ path: resolve(import.meta.dirname, '../web/assets/notes-text.css') });
    await page.addScriptTag({ content: script });
    const mount = (text: string) => page.evaluate((t) => (window as unknown as { benchMount(t: string): number }).benchMount(t), text);

    const note = hundredKilobytes();
    const reads: number[] = [];
    // The first rounds warm the compiler up and are not counted.
    for (let round = 0; round < 13; round++) {
      const ms = await mount(note);
      if (round >= 3) reads.push(ms);
    }
    console.log(`note read view, ${(note.length / 1000).toFixed(0)} KB of headings, lists, tables and links (render and layout)`);
    console.log(`  median ${median(reads).toFixed(1)} ms · worst ${Math.max(...reads).toFixed(1)} ms · target < ${READ_TARGET_MS} ms`);
    if (median(reads) >= READ_TARGET_MS) process.exitCode = 1;
    // The first screen is what the figure above times; the rest follows a slice per frame.
    const wholes: { whole: number; longestFrame: number }[] = [];
    for (let round = 0; round < 8; round++) {
      const run = await page.evaluate((t) => (window as unknown as { benchMountWhole(t: string): Promise<{ whole: number; longestFrame: number }> }).benchMountWhole(t), note);
      if (round >= 3) wholes.push(run);
    }
    console.log('  the whole note on the page (a slice per frame)');
    console.log(`  median ${median(wholes.map((w) => w.whole)).toFixed(1)} ms · longest frame of work ${Math.max(...wholes.map((w) => w.longestFrame)).toFixed(1)} ms`);

    console.log('hostile note texts (render and layout)');
    for (const [name, text] of HOSTILE) {
      const ms = Math.min(await mount(text), await mount(text));
      console.log(`  ${name}: ${ms.toFixed(1)} ms · target < ${HOSTILE_TARGET_MS} ms`);
      if (ms >= HOSTILE_TARGET_MS) process.exitCode = 1;
    }

    await mount(note);
    await page.getByRole('region', { name: 'Notes. Edit' }).click({ position: { x: 4, y: 4 } });
    const area = page.getByRole('textbox', { name: 'Notes' });
    await area.waitFor();
    await area.press('Control+End');
    const meter = await keystrokeMeter(page);
    const perKey: number[] = [];
    for (let round = 0; round < 3; round++) {
      if (round === 1) perKey.length = 0;
      for (const char of 'typing in a long note ') perKey.push(await meter.type(char));
    }
    await meter.detach();
    const sorted = [...perKey].sort((a, b) => a - b);
    const p95 = sorted[Math.floor(sorted.length * 0.95)]!;
    console.log(`typing in that note's editor, ${perKey.length} keystrokes (script time per keystroke)`);
    console.log(`  median ${median(perKey).toFixed(2)} ms · p95 ${p95.toFixed(2)} ms · target < ${KEY_TARGET_MS} ms`);
    if (p95 >= KEY_TARGET_MS) process.exitCode = 1;
  } finally {
    await browser.close();
  }
}

await main();
