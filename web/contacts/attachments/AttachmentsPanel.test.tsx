// @vitest-environment happy-dom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { UnsavedWork } from '../../core/drafts/unsavedWork';
import { detailsProperty, emptyDetails } from '../../data/contact/details';
import type { Attachment } from '../../data/notebook/attachments';
import { setState } from '../../data/state/app';
import { buildState } from '../../data/state/workspace';
import type { ItemRec } from '../../data/types';
import type { EditorPorts, Outcome } from '../ports';
import { AttachmentsPanel } from './AttachmentsPanel';
import { revealAttachments } from './reveal';

const contact: ItemRec = {
  id: 'note:ana', type: 'item', slug: 'ana', title: 'Ana', aliases: [], archived: null,
  created: '2026-01-01T00:00:00', createdBy: 'manual', updated: '2026-01-01T00:00:00', updatedBy: 'manual',
  body: { folder: 'folder:notes-inbox', properties: [detailsProperty(emptyDetails())] },
};

const stored = (id: string, name: string): Attachment => ({
  id, note: 'note:ana', name, mime: 'text/plain', added: '2026-01-01T00:00:00', size: 3, data: 'YWJj',
});

let host: HTMLElement;
let attachments: Attachment[];
let calls: { op: string; args: Record<string, unknown> }[];
let answers: (() => Promise<Outcome>)[];

const ports: EditorPorts = {
  dispatch: (op, args) => {
    calls.push({ op, args });
    return answers.shift()?.() ?? Promise.resolve({ ok: true });
  },
  state: () => buildState([contact], [], 1),
};

const settle = () => new Promise<void>((done) => setTimeout(done, 0));
const frame = () => act(() => new Promise<void>((done) => requestAnimationFrame(() => done())));
const region = () => host.querySelector<HTMLElement>('[aria-label="Note attachments"]');
const button = (name: string) =>
  [...host.querySelectorAll<HTMLButtonElement>('button')].find((b) => (b.getAttribute('aria-label') ?? b.textContent) === name);

async function mount(note = 'note:ana') {
  await act(() => {
    render(
      <AttachmentsPanel
        note={note}
        notebook={{ notebook: () => ({ attachments }) }}
        ports={ports}
        registry={new UnsavedWork(() => () => undefined)}
        ask={async () => ({ ok: true, value: '' })}
      />,
      host,
    );
  });
}

beforeEach(() => {
  setState(buildState([contact], [], 1));
  attachments = [];
  calls = [];
  answers = [];
  host = document.createElement('div');
  document.body.append(host);
});

afterEach(async () => {
  await act(() => render(null, host));
  host.remove();
});

describe('AttachmentsPanel', () => {
  it('is absent until "Add files" reveals it, focuses the file input, and Escape hides it again', async () => {
    await mount();
    expect(region()).toBeNull();
    await act(() => revealAttachments('note:ana', () => expect.unreachable('the pane already shows the note')));
    await frame();
    const input = host.querySelector<HTMLInputElement>('input[type=file]')!;
    expect(input.multiple).toBe(true);
    expect(document.activeElement).toBe(input);
    expect(region()!.textContent).toContain('Files stay encrypted in this vault.');
    await act(() => void input.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true })));
    expect(region()).toBeNull();
  });

  it('opens a note that no pane shows full width, and reveals its panel once it is there', async () => {
    const went: string[] = [];
    revealAttachments('note:ana', (to) => went.push(to));
    expect(went).toEqual(['#/notes/ana?view=pane']);
    await mount();
    await frame();
    expect(document.activeElement).toBe(host.querySelector('input[type=file]'));
  });

  it('shows the file being saved with its progress, then lists it', async () => {
    let finish!: (outcome: Outcome) => void;
    answers.push(() => new Promise((done) => (finish = done)));
    await mount();
    await act(() => revealAttachments('note:ana'));
    const input = host.querySelector<HTMLInputElement>('input[type=file]')!;
    const file = new File(['abc'], 'a.txt', { type: 'text/plain' });
    Object.defineProperty(input, 'files', { value: [file], configurable: true });
    await act(async () => {
      input.dispatchEvent(new Event('change', { bubbles: true }));
      await settle();
    });
    expect(host.querySelector('[role=status]')!.textContent).toContain('Saving a.txt…');
    expect(host.textContent).toContain('1 files waiting');
    expect(button('Retry upload')!.disabled).toBe(true);
    attachments = [stored(String((calls[0]!.args.asset as Attachment).id), 'a.txt')];
    await act(async () => {
      finish({ ok: true });
      await settle();
    });
    expect(host.querySelector('.attachments-progress')).toBeNull();
    expect(button('Download a.txt')).toBeDefined();
  });

  it('removes a file after asking, shows a refusal in the panel, and keeps focus in the panel', async () => {
    attachments = [stored('f-1', 'a.txt'), stored('f-2', 'b.txt')];
    answers.push(async () => ({ ok: false, message: 'Attachment not found' }), async () => ({ ok: true }));
    await mount();
    button('Remove a.txt')!.focus();
    await act(async () => {
      button('Remove a.txt')!.click();
      await settle();
    });
    expect(calls).toEqual([{ op: 'kesto.asset.remove', args: { id: 'note:ana', assetId: 'f-1' } }]);
    expect(host.querySelector('[role=alert]')!.textContent).toContain('Attachment not found');

    // The stored list no longer holds b.txt once its removal went through.
    attachments = [stored('f-1', 'a.txt')];
    button('Remove b.txt')!.focus();
    await act(async () => {
      button('Remove b.txt')!.click();
      await settle();
    });
    await frame();
    expect(button('Remove b.txt')).toBeUndefined();
    expect(document.activeElement).toBe(button('Download a.txt'));
  });
});
