// The native host: time from start to the page's first call, the memory of all its processes
// with one window open, and the size of the executable. Run on a display (make bench uses a
// private virtual one).
import { spawn } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

const binary = resolve(import.meta.dirname, '../build/host/brem-rovivi');
const RUNS = Number(process.env.BENCH_RUNS ?? 5);
const SETTLE_MS = 3000;

function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle]! : (sorted[middle - 1]! + sorted[middle]!) / 2;
}

/** The process and all its descendants (the web, network and sandbox processes). */
function processTree(root: number): number[] {
  const children = new Map<number, number[]>();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      children.set(parent, [...(children.get(parent) ?? []), Number(entry)]);
    } catch {
      // the process ended meanwhile
    }
  }
  const out: number[] = [];
  const walk = (pid: number) => {
    out.push(pid);
    for (const child of children.get(pid) ?? []) walk(child);
  };
  walk(root);
  return out;
}

/** Proportional set size in kB: shared pages count once across the processes. */
function pss(pid: number): number {
  try {
    const match = /^Pss:\s+(\d+) kB/m.exec(readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8'));
    return match ? Number(match[1]) : 0;
  } catch {
    return 0;
  }
}

async function oneRun(): Promise<{ firstMessageMs: number; memoryMb: number; processes: number }> {
  const home = mkdtempSync(join(tmpdir(), 'rovivi-bench-'));
  const child = spawn(binary, ['--trace-startup'], {
    env: { ...process.env, HOME: home, XDG_DATA_HOME: join(home, 'data'), NO_AT_BRIDGE: '1' },
    stdio: ['ignore', 'ignore', 'pipe'],
  });
  const firstMessageMs = await new Promise<number>((done, fail) => {
    const timer = setTimeout(() => {
      child.kill('SIGKILL');
      fail(new Error('the page never reached the host within 30 s'));
    }, 30_000);
    child.once('exit', (code) => fail(new Error(`the host exited with ${code}`)));
    // Lines can arrive split across chunks: match on everything read so far.
    let text = '';
    child.stderr?.on('data', (chunk: Buffer) => {
      if (process.env.BENCH_DEBUG) process.stderr.write(chunk); // BENCH_DEBUG=1 shows the host's messages
      text += chunk.toString();
      const match = /first page message after ([\d.]+) ms/.exec(text);
      if (match) {
        clearTimeout(timer);
        done(Number(match[1]));
      }
    });
  });
  await new Promise((done) => setTimeout(done, SETTLE_MS));
  const pids = processTree(child.pid!);
  const memoryMb = pids.reduce((sum, pid) => sum + pss(pid), 0) / 1024;
  child.removeAllListeners('exit');
  await new Promise<void>((done) => {
    child.once('exit', () => done());
    child.kill('SIGTERM');
  });
  return { firstMessageMs, memoryMb, processes: pids.length };
}

if (!process.env.DISPLAY) {
  console.error('bench/host.ts needs a display: run it through scripts/host/with-display.sh (make bench does)');
  process.exit(1);
}
const runs = [];
const failures: string[] = [];
for (let i = 0; i < RUNS; i++) {
  try {
    runs.push(await oneRun());
  } catch (error) {
    failures.push(String(error));
  }
}
if (failures.length) console.log(`host: ${failures.length} of ${RUNS} starts failed: ${failures.join('; ')}`);
if (!runs.length) process.exit(1);
console.log(`host: start to first page message          ${median(runs.map((r) => r.firstMessageMs)).toFixed(0).padStart(6)} ms  median of ${runs.length}`);
console.log(`host: memory (PSS) of all processes, 1 window ${median(runs.map((r) => r.memoryMb)).toFixed(0).padStart(6)} MB  ${runs[0]!.processes} processes`);
console.log(`host: executable size                       ${(statSync(binary).size / 1024).toFixed(0).padStart(6)} KiB`);
