import { signal } from '@preact/signals';
import { describe, expect, it } from 'vitest';
import type { Route } from '../router/route';
import { FocusTargets, type FocusKey } from './focus';
import { ShellLayout } from './shellLayout';

function layout() {
  const requested: FocusKey[] = [];
  const focus = new FocusTargets((run) => run());
  const request = focus.request.bind(focus);
  focus.request = (key, fallback) => {
    requested.push(key);
    request(key, fallback);
  };
  const shell = new ShellLayout({
    route: signal<Route>({ kind: 'page', page: 'notes', params: {} }),
    go: () => undefined,
    phone: signal(false),
    setPref: () => undefined,
    flush: async () => undefined,
    showError: () => undefined,
    focus,
    activeElement: () => null,
  });
  return { shell, requested };
}

describe('the sidebar panels', () => {
  it('the tool of the panel already shown hides the sidebar', () => {
    const { shell } = layout();
    expect(shell.sidebarVisible.value).toBe(true);
    shell.choosePanel('files');
    expect(shell.sidebarVisible.value).toBe(false);
  });

  it.each([
    ['shown', false, false],
    ['hidden', true, false],
    ['hidden by focus mode', false, true],
  ])('"Reveal in file tree" with the sidebar %s shows the Files panel and the contact row', (_name, hidden, focusMode) => {
    const { shell, requested } = layout();
    shell.sidebarPanel.value = 'recent';
    shell.sidebarHidden.value = hidden;
    shell.focusMode.value = focusMode;
    shell.revealInTree('note:a');
    shell.revealInTree('note:a');
    expect([shell.sidebarVisible.value, shell.sidebarPanel.value]).toEqual([true, 'files']);
    expect(requested).toEqual(['row:note:a', 'row:note:a']);
  });
});
