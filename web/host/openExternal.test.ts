import { describe, expect, it, vi } from 'vitest';
import { openExternal } from './client';

describe('openExternal', () => {
  it.each([
    ['https://example.com/a?b=1', 'https://example.com/a?b=1'],
    ['  http://example.com ', 'http://example.com/'],
  ])('hands %j to a new browsing context, which the host gives to the desktop browser', (address, opened) => {
    const open = vi.fn();
    expect(openExternal(address, open)).toBe(true);
    expect(open).toHaveBeenCalledWith(opened, '_blank', 'noopener,noreferrer');
  });

  it.each([['javascript:alert(1)'], ['file:///etc/passwd'], ['mailto:a@b.c'], ['data:text/html,x'], ['/relative'], ['http://'], ['not a url'], ['']])(
    'refuses %j',
    (address) => {
      const open = vi.fn();
      expect(openExternal(address, open)).toBe(false);
      expect(open).not.toHaveBeenCalled();
    },
  );
});
