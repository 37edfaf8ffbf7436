// @vitest-environment happy-dom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { buildState } from '../../data/state/workspace';
import { setState } from '../../data/state/app';
import { smallDocument, contact } from '../../data/state/fixtures';
import { router } from '../router';
import { tabs } from './store';
import { emptyModel } from './tabs';
import { Workspace } from './Workspace';

let host: HTMLElement;
const settle = () => act(() => new Promise((done) => setTimeout(done, 60)));

function load(extra = 0) {
  const document = smallDocument();
  const recs = [...document.recs, ...Array.from({ length: extra }, (_, i) => contact(`note:x${i}`, { title: `Extra ${i}` }))];
  setState(buildState(recs, document.bodies, 1 + extra));
}

beforeEach(async () => {
  history.replaceState(null, '', '#/notes/1');
  router.hash.value = location.hash;
  tabs.value = emptyModel();
  load();
  host = document.createElement('div');
  document.body.append(host);
  render(<Workspace />, host);
  await settle();
});

afterEach(() => {
  render(null, host);
  host.remove();
});

const tabTitles = () => [...host.querySelectorAll('[role=tab]')].map((t) => t.textContent);

describe('the workspace', () => {
  it('the routed note becomes pane 1 and joins the open tabs', () => {
    expect(tabs.value.pane1Note).toBe('note:1');
    expect(tabTitles()).toEqual(['Ana Novak']);
  });

  it('an empty tab in pane 1 stays when the workspace state changes', async () => {
    await act(() => (host.querySelector('[aria-label="New tab"]') as HTMLButtonElement).click());
    await settle();
    expect(host.querySelector('h1')?.textContent).toBe('New tab');
    await act(() => load(1));
    await settle();
    expect(host.querySelector('h1')?.textContent).toBe('New tab');
    expect(tabTitles()).toEqual(['Ana Novak', 'New tab']);
  });

  it('a new address closes the settings page and clears the empty-tab override', async () => {
    await act(() => (host.querySelector('[aria-label="New tab"]') as HTMLButtonElement).click());
    await settle();
    await act(() => router.go('#/notes/1'));
    await settle();
    expect(tabs.value.override1).toBeUndefined();
    expect(tabs.value.pane1Note).toBe('note:1');
  });
});
