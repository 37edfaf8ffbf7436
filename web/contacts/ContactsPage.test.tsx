// @vitest-environment happy-dom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, describe, expect, it } from 'vitest';
import { router } from '../core/router';
import { setState } from '../data/state/app';
import { buildState } from '../data/state/workspace';
import { note } from '../data/model/fixtures';
import ContactsPage from './ContactsPage';

const host = document.createElement('div');
document.body.append(host);
afterEach(() => render(null, host));

const settle = () => act(() => new Promise((done) => setTimeout(done, 0)));
const panel = () => host.querySelector('aside[aria-label="New contact"]');

describe('"New contact" while a contact fills pane 1', () => {
  it('opens the overview with its new-contact panel, keeping the request’s text', async () => {
    setState(buildState([note('note:ana', 'Ana')], [['note:ana', '']], 1));
    router.go('#/notes/ana?view=pane');
    await act(() => render(<ContactsPage note="note:ana" query={router.loc.peek().query} />, host));
    await act(() => void dispatchEvent(new CustomEvent('brem-new-contact', { detail: { body: 'Met at the lake' } })));
    await settle();
    expect(router.loc.peek().hash).toBe('#/notes?library=all');
    await act(() => render(<ContactsPage query={router.loc.peek().query} />, host));
    await settle();
    expect(panel()).not.toBeNull();
    expect(host.querySelector<HTMLTextAreaElement>('#new-contact-notes')!.value).toBe('Met at the lake');
  });

  it('leaves a contact in a secondary pane to the overview beside it', async () => {
    setState(buildState([note('note:ana', 'Ana')], [['note:ana', '']], 1));
    router.go('#/notes?library=all');
    await act(() =>
      render(
        <>
          <ContactsPage query={router.loc.peek().query} />
          <ContactsPage note="note:ana" pane={1} />
        </>,
        host,
      ),
    );
    await act(() => void dispatchEvent(new CustomEvent('brem-new-contact', { detail: {} })));
    await settle();
    expect(host.querySelectorAll('aside[aria-label="New contact"]')).toHaveLength(1);
    expect(router.loc.peek().hash).toBe('#/notes?library=all');
  });
});
