import { describe, expect, it, vi } from 'vitest';
import { LINK_SCHEMES, openExternal } from './client';

describe('openExternal', () => {
  it.each([
    ['https://example.com/a?b=1', 'https://example.com/a?b=1'],
    ['  http://example.com ', 'http://example.com/'],
  ])('hands %j to a new browsing context, which the host gives to the desktop browser', (address, opened) => {
    const open = vi.fn();
    expect(openExternal(address, undefined, open)).toBe(true);
    expect(open).toHaveBeenCalledWith(opened, '_blank', 'noopener,noreferrer');
  });

  it.each([['javascript:alert(1)'], ['file:///etc/passwd'], ['mailto:a@b.c'], ['data:text/html,x'], ['/relative'], ['http://'], ['not a url'], ['']])(
    'refuses %j',
    (address) => {
      const open = vi.fn();
      expect(openExternal(address, undefined, open)).toBe(false);
      expect(open).not.toHaveBeenCalled();
    },
  );

  it.each([
    ['mailto:a@b.c', true],
    ['mailto:', false],
    ['https://example.com', true],
    ['javascript:alert(1)', false],
  ])('in note text also opens mail links: %j → %s', (address, opened) => {
    const open = vi.fn();
    expect(openExternal(address, LINK_SCHEMES, open)).toBe(opened);
    expect(open).toHaveBeenCalledTimes(opened ? 1 : 0);
  });
});
