// @vitest-environment happy-dom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, describe, expect, it } from 'vitest';
import { detailsTab } from '../../../core/workspace/Details';
import { detailsOpen } from '../../../core/workspace/store';
import { noteToolMenuItems } from './noteMenu';
import { VersionHistory } from './VersionHistory';

const root = document.createElement('div');
document.body.append(root);
afterEach(() => act(() => render(null, root)));

const run = (note: string, id: string) => act(() => noteToolMenuItems(note).find((item) => item.id === id)!.run!());

describe('the note menu reaches the note tools', () => {
  it('"Outline" shows the details sidebar on the Outline tab of that contact', () => {
    detailsOpen.value = false;
    run('note:ana', 'outline');
    expect([detailsOpen.peek(), detailsTab.peek()]).toEqual([true, { key: 'outline', note: 'note:ana' }]);
  });

  it.each([
    ['its own contact', 'note:ana', true],
    ['another contact', 'note:bor', false],
  ])('"History" for %s opens the version history and focuses it: %s', (_name, asked, opens) => {
    act(() => render(<VersionHistory id="note:ana" revisions={[]} />, root));
    run(asked, 'history');
    const box = root.querySelector('details')!;
    expect([box.open, document.activeElement === box.querySelector('summary')]).toEqual([opens, opens]);
  });
});
