// @vitest-environment happy-dom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { project, stateOf } from '../../data/model/fixtures';
import { recordKind } from '../../data/model/kinds';
import { setState } from '../../data/state/app';
import { PropertyRow } from './PropertyRow';

const repo = recordKind('project')!.fields.find((f) => f.key === 'repo')!;

function show(address: string): HTMLElement {
  const record = project('project:shed', 'Garden shed', { repo: address });
  setState(stateOf([record]));
  const host = document.createElement('div');
  document.body.append(host);
  act(() => render(<PropertyRow record={record} field={repo} />, host));
  return host;
}

afterEach(() => {
  document.body.innerHTML = '';
  vi.restoreAllMocks();
});

describe('a link value', () => {
  it('opens a web address in a new browsing context and leaves the app where it is', () => {
    const open = vi.spyOn(window, 'open').mockReturnValue(null);
    location.hash = '#/projects/shed';
    const link = show('https://example.com/repo').querySelector<HTMLAnchorElement>('a.open-link')!;
    expect(link.textContent).toBe('Open ↗');
    expect(link.getAttribute('aria-label')).toBe('Open repo');
    act(() => link.click());
    expect(open).toHaveBeenCalledWith('https://example.com/repo', '_blank', 'noopener,noreferrer');
    expect(location.hash).toBe('#/projects/shed');
  });

  it.each([['javascript:alert(1)'], ['file:///etc/passwd'], ['ftp://example.com'], ['~/code/shed']])('offers no opening for %j', (address) => {
    expect(show(address).querySelector('a.open-link')).toBeNull();
  });
});
