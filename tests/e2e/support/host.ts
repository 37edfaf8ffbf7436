import { spawn, type ChildProcess } from 'node:child_process';
import { existsSync, mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

/** The native host executable (built by `make build`). */
export const hostBinary = resolve(import.meta.dirname, '../../../build/host/brem-rovivi');

export function assertHostBuilt(): void {
  if (!existsSync(hostBinary)) throw new Error(`${hostBinary} is missing: run make build first`);
}

/** A fresh, empty home for one run of the host: its data directory and downloads live here. */
export function freshHome(): { XDG_DATA_HOME: string; XDG_CONFIG_HOME: string; HOME: string } {
  const home = mkdtempSync(join(tmpdir(), 'rovivi-home-'));
  return { HOME: home, XDG_DATA_HOME: join(home, 'data'), XDG_CONFIG_HOME: join(home, 'config') };
}

export interface Served {
  url: string;
  stop(): Promise<void>;
}

/** Starts the real host serving the embedded page on loopback (a free port) and waits for its address. */
export async function serveApp(): Promise<Served> {
  assertHostBuilt();
  const child: ChildProcess = spawn(hostBinary, ['--serve', '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  const url = await new Promise<string>((done, fail) => {
    child.once('error', fail);
    child.once('exit', (code) => fail(new Error(`the host exited with ${code} before serving`)));
    let text = '';
    child.stdout?.on('data', (chunk: Buffer) => {
      text += chunk.toString();
      const match = /http:\/\/127\.0\.0\.1:\d+\/\n/.exec(text);
      if (match) done(match[0].trim());
    });
  });
  return {
    url,
    stop: () =>
      new Promise<void>((done) => {
        if (child.exitCode !== null || child.signalCode !== null) return done();
        child.once('exit', () => done());
        child.kill();
      }),
  };
}
