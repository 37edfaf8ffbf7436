// @vitest-environment happy-dom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { toasts } from '../../core/overlays/toasts';
import { prefs } from '../../core/workspace/data';
import { contact } from '../../data/state/fixtures';
import { setState } from '../../data/state/app';
import { buildState } from '../../data/state/workspace';
import type { FolderRec, Rec } from '../../data/types';
import { FilesPanel } from './FilesPanel';

const SEEDED = '2026-01-01T00:00:00';
const stamps = { aliases: [], archived: null, created: SEEDED, createdBy: 'manual', updated: SEEDED, updatedBy: 'manual' };
const folder = (slug: string, title: string, parent: string | null, extra: Partial<FolderRec> = {}): FolderRec => ({
  id: `folder:${slug}`, type: 'folder', slug, title, ...stamps, tree: 'notes', parent, dir: slug, locked: false, ...extra,
});
const vault = folder('notes-inbox', 'Vault', null, { locked: true, role: 'inbox' });

let host: HTMLElement;

async function show(recs: Rec[]): Promise<void> {
  setState(buildState(recs, [], 1));
  await act(() => render(<FilesPanel filter="" />, host));
}

const treeRows = () => [...host.querySelectorAll<HTMLElement>('[role="treeitem"]')];
const labels = () => treeRows().map((r) => `${r.getAttribute('aria-level')} ${r.getAttribute('aria-label')}`);
const rowOf = (title: string) => treeRows().find((r) => r.getAttribute('aria-label') === title)!;

async function press(target: HTMLElement, key: string, init: KeyboardEventInit = {}): Promise<void> {
  target.focus();
  await act(() => void target.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true, ...init })));
}

beforeEach(() => {
  host = document.createElement('div');
  // The tree's scroller needs a height for the window of rows.
  host.style.height = '600px';
  document.body.append(host);
  prefs.value = {};
  toasts.value = [];
});

afterEach(() => {
  render(null, host);
  host.remove();
});

describe('the Files tree', () => {
  const clients = folder('clients', 'Clients', vault.id);
  const family = folder('family', 'Family', clients.id);
  const recs = [vault, clients, family, contact('note:ana', { title: 'Ana', body: { folder: family.id } })];

  it('expands with → and remembers it, collapses with ←, and ← on a child goes to its folder', async () => {
    await show(recs);
    expect(labels()).toEqual(['1 Vault', '2 Clients']);
    await press(rowOf('Clients'), 'ArrowRight');
    expect(labels()).toEqual(['1 Vault', '2 Clients', '3 Family']);
    expect(prefs.value.trees).toEqual({ 'notes.folder:clients': true });
    await press(rowOf('Family'), 'ArrowLeft');
    await vi.waitFor(() => expect(document.activeElement).toBe(rowOf('Clients')));
    await press(rowOf('Clients'), 'ArrowLeft');
    expect(labels()).toEqual(['1 Vault', '2 Clients']);
    expect(prefs.value.trees).toEqual({ 'notes.folder:clients': false });
  });

  it('opens the folders on the way to a stored expansion and counts the contacts below each', async () => {
    prefs.value = { trees: { 'notes.folder:clients': true, 'notes.folder:family': true } };
    await show(recs);
    expect(labels()).toEqual(['1 Vault', '2 Clients', '3 Family', '4 Ana']);
    expect(rowOf('Clients').querySelector('.notes-count')?.textContent).toBe('1');
  });

  it('refuses keyboard arranging outside the custom order with a toast', async () => {
    prefs.value = { 'notes.treeSort': 'title', trees: { 'notes.folder:clients': true, 'notes.folder:family': true } };
    await show(recs);
    await press(rowOf('Ana'), 'ArrowUp', { altKey: true });
    expect(toasts.value.map((t) => t.text)).toEqual(['Choose Custom order to rearrange rows.']);
  });
});

describe('the Files tree at 10,000 contacts in 500 folders', () => {
  const folders = Array.from({ length: 500 }, (_, i) => folder(`f${i}`, `Folder ${String(i).padStart(3, '0')}`, vault.id));
  const notes = Array.from({ length: 10_000 }, (_, i) =>
    contact(`note:n${i}`, { title: `Contact ${i}`, slug: `n${i}`, body: { folder: i < 2_000 ? 'folder:f0' : `folder:f${1 + (i % 499)}` } }),
  );

  it('puts only the rows on screen in the page, also after expanding a folder of 2,000', async () => {
    await show([vault, ...folders, ...notes]);
    expect(treeRows().length).toBeLessThan(80);
    expect(host.querySelector<HTMLElement>('[role="tree"]')!.style.height).toBe(`${501 * 30}px`);
    await press(rowOf('Folder 000'), 'ArrowRight');
    expect(treeRows().length).toBeLessThan(80);
    expect(host.querySelector<HTMLElement>('[role="tree"]')!.style.height).toBe(`${(501 + 2_000) * 30}px`);
  });
});
