// @vitest-environment happy-dom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { detailsProperty, emptyDetails } from '../../data/contact/details';
import { contactsFingerprint, mergeFingerprint } from '../../data/ops/contactsImport';
import { appState, setState } from '../../data/state/app';
import { buildState } from '../../data/state/workspace';
import type { ContactDetails, ItemRec } from '../../data/types';
import { UnsavedWork } from '../../core/drafts/unsavedWork';
import { ContactOverview } from '../overview/ContactOverview';
import { overviewKey, viewMemory } from '../viewMemory';
import type { EditorPorts, Outcome } from '../ports';

const HOSTILE = '<img src=x onerror="window.__pwned=1">';

function contact(slug: string, title: string, fields: Partial<ContactDetails>): ItemRec {
  return {
    id: `note:${slug}`, type: 'item', slug, title, aliases: [], archived: null,
    created: '2026-01-01T00:00:00', createdBy: 'manual', updated: '2026-01-01T00:00:00', updatedBy: 'manual',
    body: { folder: 'folder:notes-inbox', properties: [detailsProperty({ ...emptyDetails(), ...fields })] },
  };
}

let host: HTMLElement;
let calls: { op: string; args: Record<string, unknown>; toast: boolean }[];
let downloads: { name: string; type: string; text: string }[];
let answer: Outcome;

const ports: EditorPorts = {
  dispatch: async (op, args, options) => {
    calls.push({ op, args, toast: Boolean(options?.toast) });
    return answer;
  },
  state: () => appState.state.peek(),
};

beforeEach(async () => {
  calls = [];
  downloads = [];
  answer = { ok: true };
  setState(buildState([
    contact('ana', 'Ana Novak', { email: 'ana@example.com' }),
    contact('ana2', 'Ana N.', { email: 'ANA@example.com', organisation: 'Lake club' }),
  ], [], 1));
  host = document.createElement('div');
  document.body.append(host);
  await act(() => {
    render(
      <ContactOverview
        ports={ports}
        registry={new UnsavedWork(() => () => undefined)}
        flushBefore={async () => undefined}
        download={(name, type, text) => downloads.push({ name, type, text })}
      />,
      host,
    );
  });
});

afterEach(() => {
  render(null, host);
  host.remove();
  viewMemory.take(overviewKey(null));
});

const settle = () => act(() => new Promise((done) => setTimeout(done, 0)));
const click = async (el: Element | null | undefined) => {
  if (!el) throw new Error('nothing to click');
  await act(() => void el.dispatchEvent(new MouseEvent('click', { bubbles: true, cancelable: true })));
  await settle();
};
const byText = (selector: string, text: string) =>
  [...host.querySelectorAll<HTMLElement>(selector)].find((el) => el.textContent?.includes(text));

async function chooseFile(text: string) {
  const input = host.querySelector<HTMLInputElement>('input[aria-label="Import contacts from vCard"]')!;
  const file = new File([text], 'contacts.vcf', { type: 'text/vcard' });
  Object.defineProperty(input, 'files', { value: [file], configurable: true });
  await act(() => void input.dispatchEvent(new Event('change', { bubbles: true })));
  await settle();
  await settle();
}

const FILE = [
  'BEGIN:VCARD', 'VERSION:3.0', `FN:${HOSTILE}`, 'EMAIL:h@example.com', 'PHOTO:abc', 'END:VCARD',
  'BEGIN:VCARD', 'FN:Someone', 'EMAIL:Ana@Example.com', 'END:VCARD',
  'BEGIN:VCARD', 'FN:Cene', 'BDAY:2023-02-29', 'END:VCARD',
].join('\r\n');

describe('vCard import review', () => {
  it('reviews duplicates, warnings and line-numbered problems, then imports the chosen rows', async () => {
    const fingerprint = contactsFingerprint(appState.state.peek());
    await chooseFile(FILE);
    const review = host.querySelector('[aria-label="Review contact import"]')!;
    expect(review.querySelector('h2')?.textContent).toBe('Review 3 contacts');
    expect([...review.querySelectorAll('.vcard-problem')].map((p) => p.textContent))
      .toEqual(['Line 11: The date “2023-02-29” isn\'t a real date and was left out']);
    expect(byText('.vcard-row', 'Someone')?.textContent).toContain('Possible duplicate: Ana Novak.');
    expect(byText('.vcard-row', HOSTILE)?.textContent).toContain('Not imported: PHOTO');
    expect(host.querySelector('img')).toBeNull();

    const importButton = byText('button', 'Import 2 contacts') as HTMLButtonElement;
    expect(importButton.disabled).toBe(true);
    await click(byText('.vcard-confirm', 'I reviewed the selected contacts')?.querySelector('input'));
    await click(importButton);
    expect(calls).toHaveLength(1);
    const { op, args, toast } = calls[0]!;
    expect({ op, toast, expected: args.expected, folder: args.folder }).toEqual({
      op: 'product.contacts.import', toast: false, expected: fingerprint, folder: 'folder:notes-inbox',
    });
    expect((args.rows as { title: string; id: string }[]).map((row) => row.title)).toEqual([HOSTILE, 'Cene']);
    expect(host.querySelector('[aria-label="Review contact import"]')).toBeNull();
  });

  it('keeps the review with the refusal when the import is refused', async () => {
    await chooseFile(FILE);
    answer = { ok: false, message: 'Your contacts changed during review. Cancel and choose the file again; nothing was imported.' };
    await click(byText('.vcard-confirm', 'I reviewed')?.querySelector('input'));
    await click(byText('button', 'Import 2 contacts'));
    expect(host.querySelector('[aria-label="Review contact import"]')).not.toBeNull();
    expect(host.querySelector('[role="alert"]')?.textContent).toContain('Your contacts changed during review.');
  });

  it('shows every row of a long file, the first at once and the rest frame by frame', async () => {
    const cards = Array.from({ length: 45 }, (_, i) => `BEGIN:VCARD\r\nFN:Person ${i}\r\nEND:VCARD`).join('\r\n');
    await chooseFile(cards);
    const rows = () => host.querySelectorAll('.vcard-row').length;
    expect(rows()).toBeGreaterThan(0);
    await vi.waitFor(() => expect(rows()).toBe(45));
    expect(host.querySelector('h2')?.textContent).toBe('Review 45 contacts');
  });

  it('fills the review from the file chosen last when a second is chosen while the first is read', async () => {
    const many = Array.from({ length: 200 }, (_, i) => `BEGIN:VCARD\r\nFN:Old ${i}\r\nNOTE:${'x'.repeat(3000)}\r\nEND:VCARD`).join('\r\n');
    const input = host.querySelector<HTMLInputElement>('input[aria-label="Import contacts from vCard"]')!;
    for (const text of [many, 'BEGIN:VCARD\r\nFN:Newest\r\nEND:VCARD']) {
      Object.defineProperty(input, 'files', { value: [new File([text], 'c.vcf')], configurable: true });
      input.dispatchEvent(new Event('change', { bubbles: true }));
    }
    await vi.waitFor(() => expect(host.querySelector('h2')?.textContent).toBe('Review 1 contacts'));
    for (let i = 0; i < 5; i++) await settle();
    expect(host.querySelector('h2')?.textContent).toBe('Review 1 contacts');
  });

  it.each([
    ['a file without cards', 'just some text', 'This file holds no contacts'],
    ['a file over 1 MiB', 'x'.repeat(1_048_577), 'Choose a vCard file up to 1 MiB.'],
  ])('refuses %s on the alert line without a review', async (_, text, message) => {
    await chooseFile(text);
    expect(host.querySelector('[aria-label="Review contact import"]')).toBeNull();
    expect(host.querySelector('.vcard-import-error')?.textContent).toContain(message);
  });
});

describe('duplicate review and vCard export', () => {
  async function openPanel() {
    const details = host.querySelector<HTMLDetailsElement>('.vcard-exchange')!;
    details.open = true;
    await act(() => void details.dispatchEvent(new Event('toggle')));
  }

  it('merges a reviewed pair with the chosen fields', async () => {
    await openPanel();
    expect(byText('.vcard-pairs li', 'Same email')?.textContent).toContain('Ana Novak / Ana N. · Same email');
    await click(byText('button', 'Review keeping Ana Novak'));
    const merge = host.querySelector('[aria-label="Review contact merge"]')!;
    expect(merge.querySelector('h3')?.textContent).toBe('Keep Ana Novak; archive Ana N.');
    await click(byText('[aria-label="Merge Organisation"] label', 'Source: Lake club')?.querySelector('input'));
    await click(byText('.vcard-confirm', 'I reviewed the identities')?.querySelector('input'));
    await click(byText('button', 'Merge reviewed contacts'));
    expect(calls).toEqual([{
      op: 'rovivi.contacts.merge',
      toast: true,
      args: {
        keep: 'note:ana', source: 'note:ana2', expected: mergeFingerprint(appState.state.peek(), 'note:ana', 'note:ana2'),
        fields: { ...Object.fromEntries(Object.keys(emptyDetails()).map((key) => [key, 'keep'])), organisation: 'source' },
      },
    }]);
    expect(host.querySelector('[aria-label="Review contact merge"]')).toBeNull();
  });

  it('exports the listed contacts only after the confirmation, then unchecks it', async () => {
    await openPanel();
    const button = byText('button', 'Export listed contacts as vCard') as HTMLButtonElement;
    expect(button.disabled).toBe(true);
    const check = byText('.vcard-confirm', 'unencrypted contact copy')!.querySelector('input')!;
    await click(check);
    await click(button);
    expect(downloads.map(({ name, type }) => ({ name, type }))).toEqual([{ name: 'brem-contacts.vcf', type: 'text/vcard;charset=utf-8' }]);
    expect(downloads[0]!.text.match(/^FN:[^\r]*/gm)).toEqual(['FN:Ana Novak', 'FN:Ana N.']);
    expect(check.checked).toBe(false);
  });
});
