import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { assertHostBuilt } from './support/host';

const repo = resolve(import.meta.dirname, '../..');
const identifier = 'com.kesto.rovivi';
const iconSizes = [16, 24, 32, 48, 64, 128, 256, 512];

/** Runs a tool and returns what it printed; a failure carries the tool's own words. */
function run(tool: string, args: string[], cwd = repo): string {
  const result = spawnSync(tool, args, { cwd, encoding: 'utf8', maxBuffer: 64 * 1024 * 1024 });
  if (result.error) throw new Error(`${tool} could not run (${result.error.message}); run scripts/install-deps.sh`);
  if (result.status !== 0) throw new Error(`${tool} ${args.join(' ')} failed (${result.status}):\n${result.stdout}${result.stderr}`);
  return result.stdout;
}

/** The version compiled into the host. */
function hostVersion(): string {
  const config = readFileSync(join(repo, 'host/src/app/config.h'), 'utf8');
  const match = /kVersion = "([^"]+)"/.exec(config);
  if (!match) throw new Error('host/src/app/config.h names no kVersion');
  return match[1]!;
}

describe('the Debian package', () => {
  let work: string;
  let deb: string;
  let root: string;
  let listing: string;

  beforeAll(() => {
    assertHostBuilt();
    work = mkdtempSync(join(tmpdir(), 'rovivi-package-'));
    deb = run('scripts/package/build-deb.sh', [join(work, 'out')]).trim().split('\n').at(-1)!;
    root = join(work, 'root');
    run('dpkg-deb', ['--raw-extract', deb, root]);
    listing = run('dpkg-deb', ['--contents', deb]);
  });
  afterAll(() => {
    if (work) rmSync(work, { recursive: true, force: true });
  });

  test("carries the host's version, this machine's architecture and the libraries the host links", () => {
    const field = (name: string) => run('dpkg-deb', ['--field', deb, name]).trim();
    expect(field('Package')).toBe('brem-rovivi');
    expect(field('Version')).toBe(hostVersion());
    expect(field('Architecture')).toBe(run('dpkg', ['--print-architecture']).trim());
    const depends = field('Depends').split(/,\s*/).map((dependency) => dependency.split(' ')[0]);
    expect(depends).toEqual(expect.arrayContaining(['libc6', 'libgtk-3-0', 'libwebkit2gtk-4.1-0', 'libsecret-1-0']));
  });

  test.each([
    ['./usr/bin/brem-rovivi', '-rwxr-xr-x'],
    [`./usr/share/applications/${identifier}.desktop`, '-rw-r--r--'],
    [`./usr/share/metainfo/${identifier}.metainfo.xml`, '-rw-r--r--'],
    [`./usr/share/icons/hicolor/scalable/apps/${identifier}.svg`, '-rw-r--r--'],
    ...iconSizes.map((size) => [`./usr/share/icons/hicolor/${size}x${size}/apps/${identifier}.png`, '-rw-r--r--']),
  ])('installs %s owned by root with mode %s', (path, mode) => {
    const line = listing.split('\n').find((entry) => entry.endsWith(` ${path}`));
    expect(line, `${path} is not in the package`).toBeDefined();
    expect(line?.startsWith(`${mode} root/root `), line).toBe(true);
  });

  test('holds a stripped host and files that match their checksums', () => {
    const sections = run('readelf', ['--section-headers', '--wide', join(root, 'usr/bin/brem-rovivi')]);
    expect(sections).not.toContain('.symtab');
    run('md5sum', ['--check', '--quiet', 'DEBIAN/md5sums'], root);
  });

  test('has a desktop entry and metainfo that the validators accept', () => {
    run('desktop-file-validate', [join(root, `usr/share/applications/${identifier}.desktop`)]);
    run('appstreamcli', ['validate', '--no-net', join(root, `usr/share/metainfo/${identifier}.metainfo.xml`)]);
  });

  test('has a desktop entry that starts the installed host, shows the icon and groups its windows', () => {
    const entry = readFileSync(join(root, `usr/share/applications/${identifier}.desktop`), 'utf8');
    const key = (name: string) => new RegExp(`^${name}=(.*)$`, 'm').exec(entry)?.[1];
    expect(key('Name')).toBe('Brem Rovivi');
    // The host sets WM_CLASS to the identifier; the desktop matches windows to entries by it.
    expect(key('StartupWMClass')).toBe(identifier);
    expect(key('Icon')).toBe(identifier);
    expect(key('Exec')?.split(' ')[0]).toBe('brem-rovivi');
    expect(listing).toContain(` ./usr/bin/${key('Exec')?.split(' ')[0]}\n`);
  });

  test("has metainfo that launches the desktop entry and names the host's version as its newest release", () => {
    const metainfo = readFileSync(join(root, `usr/share/metainfo/${identifier}.metainfo.xml`), 'utf8');
    expect(/<id>([^<]+)<\/id>/.exec(metainfo)?.[1]).toBe(identifier);
    expect(/<launchable type="desktop-id">([^<]+)<\/launchable>/.exec(metainfo)?.[1]).toBe(`${identifier}.desktop`);
    expect(/<release version="([^"]+)"/.exec(metainfo)?.[1]).toBe(hostVersion());
    expect(metainfo).toMatch(/<screenshot type="default">[\s\S]*<image>https:\/\/[^<]+<\/image>/);
  });

  test.each(iconSizes)('has the %i px icon rendered from the current SVG', (size) => {
    const fresh = join(work, `icon-${size}.png`);
    run('rsvg-convert', ['--width', String(size), '--height', String(size), '--output', fresh,
      join(repo, `packaging/linux/icons/hicolor/scalable/apps/${identifier}.svg`)]);
    const installed = join(root, `usr/share/icons/hicolor/${size}x${size}/apps/${identifier}.png`);
    expect(run('identify', ['-format', '%wx%h', installed])).toBe(`${size}x${size}`);
    // "compare" prints how many pixels differ, and fails when any do.
    const compared = spawnSync('compare', ['-metric', 'AE', installed, fresh, 'null:'], { encoding: 'utf8' });
    expect(compared.stderr.trim(), 'the PNGs are older than the SVG: run scripts/package/render-icons.sh').toBe('0');
  });
});
