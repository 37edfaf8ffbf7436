import { spawn, spawnSync, type ChildProcess } from 'node:child_process';
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

export interface Keyring {
  /** The private session bus, where the unlocked keyring answers. */
  busAddress: string;
  stop(): Promise<void>;
}

/**
 * A private session bus with a Secret Service (gnome-keyring) unlocked by the test, so that
 * nothing touches the user's own keyring.
 */
export async function startKeyring(base: NodeJS.ProcessEnv): Promise<Keyring> {
  const home = mkdtempSync(join(tmpdir(), 'rovivi-keyring-'));
  const bus: ChildProcess = spawn('dbus-daemon', ['--session', '--nofork', '--print-address=1', `--address=unix:path=${join(home, 'bus')}`], {
    stdio: ['ignore', 'pipe', 'ignore'],
  });
  const address = await new Promise<string>((done, fail) => {
    bus.once('error', (error) => fail(new Error(`dbus-daemon could not run (${error.message}); run scripts/install-deps.sh`)));
    bus.once('exit', (code) => fail(new Error(`dbus-daemon exited with ${code}`)));
    let text = '';
    bus.stdout?.on('data', (chunk: Buffer) => {
      text += chunk.toString();
      if (text.includes('\n')) done(text.trim());
    });
  });
  const env: NodeJS.ProcessEnv = {
    ...base,
    DBUS_SESSION_BUS_ADDRESS: address,
    HOME: home,
    XDG_DATA_HOME: join(home, 'data'),
    XDG_RUNTIME_DIR: home,
  };
  // --daemonize returns once the daemon is ready; the password unlocks (and creates) the login keyring.
  const daemon = spawnSync('gnome-keyring-daemon', ['--daemonize', '--unlock', '--components=secrets'], {
    env,
    input: 'test-password',
    encoding: 'utf8',
    timeout: 20_000,
  });
  if (daemon.status !== 0) throw new Error(`gnome-keyring-daemon failed: ${daemon.stderr}`);
  const pid = Number(/GNOME_KEYRING_PID=(\d+)/.exec(daemon.stdout)?.[1] ?? 0);
  return {
    busAddress: address,
    stop: async () => {
      if (pid) {
        try {
          process.kill(pid, 'SIGTERM');
        } catch {
          // already gone
        }
      }
      if (bus.exitCode === null && bus.signalCode === null) {
        await new Promise<void>((done) => {
          bus.once('exit', () => done());
          bus.kill('SIGTERM');
        });
      }
    },
  };
}
