// @vitest-environment happy-dom
import { afterEach, describe, expect, it } from 'vitest';
import { paneMenuExtras, paneMenuItems } from './tabMenus';

afterEach(() => void paneMenuExtras.splice(0));

describe('the pane actions menu', () => {
  it('lists "New contact" once while the overview publishes its own, and keeps the other page actions', () => {
    paneMenuExtras.push(() => [
      { id: 'new-contact', label: 'New contact', icon: 'plus', run: () => undefined },
      { id: 'backup', label: 'Back up', run: () => undefined },
    ]);
    const labels = paneMenuItems(0).flatMap((item) => (item.label ? [item.label] : []));
    expect(labels.filter((label) => label === 'New contact')).toHaveLength(1);
    expect(labels).toContain('Back up');
  });
});
