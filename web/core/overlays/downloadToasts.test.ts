// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { watchDownloads } from './downloadToasts';
import { resetToasts, toasts } from './toasts';

let stop: () => void;
beforeEach(() => (stop = watchDownloads()));
afterEach(() => {
  stop();
  resetToasts();
});

const raise = (type: string, detail: unknown) => dispatchEvent(new CustomEvent(type, { detail }));
const shown = () => toasts.value.map((t) => ({ text: t.text, tone: t.tone, name: t.name }));

describe('download toasts', () => {
  it.each<[string, string, unknown, { text: string; tone?: 'error'; name?: string }]>([
    ['a saved file names itself and its folder', 'kesto-download-saved', { name: 'brem-people-2026-12-16.csv', folder: '/home/ana/Downloads' },
      { text: 'Saved brem-people-2026-12-16.csv in /home/ana/Downloads', name: 'brem-people-2026-12-16.csv' }],
    ['a saved file without a folder still names the file', 'kesto-download-saved', { name: 'a.csv' }, { text: 'Saved a.csv', name: 'a.csv' }],
    ['a detail that is not an object still says the download was saved', 'kesto-download-saved', 'garbage', { text: 'Saved the download' }],
    ['values that are not text are left out', 'kesto-download-saved', { name: 7, folder: '/tmp' }, { text: 'Saved the download in /tmp' }],
    ['a failure names the file and the reason', 'kesto-download-failed', { name: 'a.csv', message: 'The disk is full.' },
      { text: 'Could not save a.csv. The disk is full.', tone: 'error', name: 'a.csv' }],
    ['a failure without details still says so', 'kesto-download-failed', null, { text: 'Could not save the download.', tone: 'error' }],
  ])('%s', (_name, type, detail, expected) => {
    raise(type, detail);
    expect(shown()).toEqual([{ tone: undefined, name: undefined, ...expected }]);
  });

  it('shows nothing once stopped', () => {
    stop();
    raise('kesto-download-saved', { name: 'a.csv', folder: '/tmp' });
    expect(shown()).toEqual([]);
  });
});
