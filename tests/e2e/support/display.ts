import { spawn, spawnSync, type ChildProcess } from 'node:child_process';

export interface Display {
  /** Environment for programs that should run on this display. */
  env: NodeJS.ProcessEnv;
  /** Runs a desktop tool (wmctrl, xdotool) on this display; fails on a non-zero exit. */
  run(tool: string, args: string[]): Promise<void>;
  stop(): Promise<void>;
}

function stopProcess(child: ChildProcess): Promise<void> {
  if (child.exitCode !== null || child.signalCode !== null) return Promise.resolve();
  return new Promise((done) => {
    child.once('exit', () => done());
    child.kill('SIGTERM');
  });
}

/**
 * A private virtual display (Xvfb) with a window manager (openbox): maximizing, moving and
 * closing windows need one. CI machines have no display of their own.
 */
export async function startDisplay(): Promise<Display> {
  // -displayfd picks a free display number and writes it once the server accepts clients.
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1600x1000x24', '-nolisten', 'tcp', '-noreset'], {
    stdio: ['ignore', 'ignore', 'pipe', 'pipe'],
  });
  let log = '';
  xvfb.stderr?.on('data', (chunk: Buffer) => (log += chunk.toString()));
  const number = await new Promise<string>((done, fail) => {
    const timer = setTimeout(() => fail(new Error(`Xvfb did not start:\n${log}`)), 60_000);
    xvfb.once('error', (error) => fail(new Error(`Xvfb could not run (${error.message}); run scripts/install-deps.sh`)));
    xvfb.once('exit', (code) => fail(new Error(`Xvfb exited with ${code}:\n${log}`)));
    (xvfb.stdio[3] as NodeJS.ReadableStream).on('data', (chunk: Buffer) => {
      clearTimeout(timer);
      done(chunk.toString().trim());
    });
  });
  const env: NodeJS.ProcessEnv = {
    ...process.env,
    DISPLAY: `:${number}`,
    NO_AT_BRIDGE: '1',
    // No GPU on a virtual display: paint in software so that captures show the page.
    WEBKIT_DISABLE_DMABUF_RENDERER: '1',
  };
  delete env.WAYLAND_DISPLAY;
  const openbox = spawn('openbox', ['--sm-disable'], { env, stdio: 'ignore' });
  for (let i = 0; i < 400; i++) {
    if (spawnSync('wmctrl', ['-m'], { env }).status === 0) break;
    await new Promise((done) => setTimeout(done, 50));
  }
  return {
    env,
    run: async (tool, args) => {
      const result = spawnSync(tool, args, { env, encoding: 'utf8' });
      if (result.status !== 0) throw new Error(`${tool} ${args.join(' ')} failed: ${result.stderr}`);
    },
    stop: async () => {
      await stopProcess(openbox);
      await stopProcess(xvfb);
    },
  };
}

export interface DesktopWindow {
  id: string;
  title: string;
  x: number;
  y: number;
  width: number;
  height: number;
}

/** The top-level windows the window manager knows, with their geometry. */
export function listWindows(display: Display): DesktopWindow[] {
  const out = spawnSync('wmctrl', ['-lG'], { env: display.env, encoding: 'utf8' }).stdout ?? '';
  return out
    .split('\n')
    .filter(Boolean)
    .map((line) => {
      const [id = '', , x = '0', y = '0', width = '0', height = '0', , ...title] = line.trim().split(/\s+/);
      return { id, title: title.join(' '), x: Number(x), y: Number(y), width: Number(width), height: Number(height) };
    });
}
