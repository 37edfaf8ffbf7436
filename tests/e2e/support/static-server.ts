import { spawn, type ChildProcess } from 'node:child_process';
import { resolve } from 'node:path';

export interface Served {
  url: string;
  stop(): Promise<void>;
}

/** Starts the loopback server for dist/ on a free port and waits until it answers. */
export async function serveDist(): Promise<Served> {
  const port = 20000 + Math.floor(Math.random() * 20000);
  const child: ChildProcess = spawn('npx', ['tsx', resolve(import.meta.dirname, '../../../scripts/serve.ts'), String(port)], {
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  const url = await new Promise<string>((done, fail) => {
    child.once('exit', (code) => fail(new Error(`server exited with ${code}`)));
    child.stdout?.on('data', (chunk: Buffer) => {
      const match = /http:\/\/127\.0\.0\.1:\d+\//.exec(chunk.toString());
      if (match) done(match[0]);
    });
  });
  return {
    url,
    stop: () =>
      new Promise<void>((done) => {
        child.once('exit', () => done());
        child.kill();
      }),
  };
}
