// @vitest-environment happy-dom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { signal } from '@preact/signals';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import type { WorkspaceDriver } from '../../data/pipeline/port';
import { PassphraseDialog } from '../PassphraseDialog';
import { VaultSession } from '../session/session';
import { VaultRoot } from '../VaultRoot';
import { LockScreen } from './LockScreen';
import { LockScreenModel } from './model';
import { VaultControls } from './VaultControls';

let host: HTMLElement;

function controller() {
  const session = new VaultSession({
    openStore: () => new Promise(() => undefined),
    rules: { newDocument: () => { throw new Error('unused'); }, checkDocument: () => undefined, loadDocument: () => { throw new Error('unused'); } },
    workspace: {} as WorkspaceDriver,
    reload: () => undefined,
    hidden: () => false,
    now: () => 0,
    applyTheme: () => undefined,
    persist: () => undefined,
  });
  const theme = { theme: signal<'light' | 'dark'>('light'), toggle: () => undefined };
  return { session, screen: new LockScreenModel(session, () => false), theme, prompt: session.prompt };
}

function show(view: preact.ComponentChild) {
  act(() => render(view, host));
}

const button = (name: string) =>
  [...host.querySelectorAll('button')].find((b) => (b.getAttribute('aria-label') ?? b.textContent?.trim()) === name);
const field = (label: string) =>
  [...host.querySelectorAll('label')].find((l) => l.textContent?.trim().startsWith(label))?.querySelector('input');

beforeEach(() => {
  host = document.createElement('div');
  document.body.append(host);
});

afterEach(() => {
  render(null, host);
  host.remove();
});

describe('LockScreen', () => {
  it.each([
    ['creating, database not open', false, false, false, 'Create your private space', true],
    ['creating, ready', false, true, false, 'Create your private space', false],
    ['unlocking, ready', true, true, false, 'Unlock your space', false],
    ['unlocking, busy', true, true, true, 'Opening your space…', true],
  ])('%s', (_, hasVault, ready, busy, label, disabled) => {
    const vault = controller();
    vault.session.hasVault.value = hasVault;
    vault.session.ready.value = ready;
    vault.screen.busy.value = busy;
    show(<LockScreen screen={vault.screen} theme={vault.theme} />);
    const submit = host.querySelector<HTMLButtonElement>('button[type=submit]')!;
    expect(submit.textContent).toBe(label);
    expect(submit.disabled).toBe(disabled);
    const passphrase = field('Passphrase')!;
    expect(passphrase.getAttribute('autocomplete')).toBe(hasVault ? 'current-password' : 'new-password');
    expect(passphrase.minLength).toBe(hasVault ? 1 : 14);
    expect(passphrase.maxLength).toBe(1024);
    expect(Boolean(field('Repeat passphrase'))).toBe(!hasVault);
    expect(host.textContent?.includes('there is no account or password reset')).toBe(!hasVault);
  });

  it('shows the card texts and the error as an alert', () => {
    const vault = controller();
    vault.session.hasVault.value = true;
    vault.screen.error.value = 'Could not unlock. Check your passphrase or restore a valid backup.';
    show(<LockScreen screen={vault.screen} theme={vault.theme} />);
    expect(host.textContent).toContain('YOUR OWN LITTLE SPACE');
    expect(host.querySelector('h1')?.textContent).toBe('Keep your connections close.');
    expect(host.textContent).toContain('Encrypted on this device · Works offline · No account');
    expect(host.querySelector('[role=alert]')?.textContent).toBe(vault.screen.error.value);
  });

  it('gives focus back to the passphrase field after a failed attempt', () => {
    const vault = controller();
    vault.session.hasVault.value = true;
    vault.session.ready.value = true;
    show(<LockScreen screen={vault.screen} theme={vault.theme} />);
    host.querySelector<HTMLButtonElement>('button[type=submit]')!.focus();
    act(() => {
      vault.screen.busy.value = true;
    });
    (document.activeElement as HTMLElement | null)?.blur();
    act(() => {
      vault.screen.error.value = 'Could not unlock. Check your passphrase or restore a valid backup.';
      vault.screen.busy.value = false;
    });
    expect(document.activeElement).toBe(field('Passphrase'));
  });
});

describe('VaultControls', () => {
  it.each([
    ['light', 'Use dark theme', 'false'],
    ['dark', 'Use light theme', 'true'],
  ] as const)('%s', (theme, tooltip, pressed) => {
    const vault = controller();
    vault.theme.theme.value = theme;
    show(<VaultControls theme={vault.theme} />);
    expect(host.querySelector('[role=group]')?.getAttribute('aria-label')).toBe('Vault controls');
    const names = [...host.querySelectorAll('button')].map((b) => b.getAttribute('aria-label') ?? b.textContent);
    expect(names).toEqual(['Switch colour theme']);
    expect(button('Switch colour theme')!.title).toBe(tooltip);
    expect(button('Switch colour theme')!.getAttribute('aria-pressed')).toBe(pressed);
  });
});

describe('PassphraseDialog', () => {
  it('enables Continue only for a long enough, repeated passphrase and answers with it', async () => {
    const vault = controller();
    show(<PassphraseDialog prompt={vault.prompt} />);
    let answer: Promise<string | null>;
    act(() => {
      answer = vault.prompt.ask('Turn on password protection');
    });
    expect(host.querySelector('h2')?.textContent).toBe('Turn on password protection');
    const continueButton = () => button('Continue')!;
    const type = (label: string, value: string) =>
      act(() => {
        const input = field(label)!;
        input.value = value;
        input.dispatchEvent(new Event('input', { bubbles: true }));
      });
    type('New passphrase', 'thirteen char');
    type('Repeat passphrase', 'thirteen char');
    expect(continueButton().disabled).toBe(true);
    type('New passphrase', 'fourteen chars');
    expect(host.textContent).toContain('Passphrases do not match.');
    type('Repeat passphrase', 'fourteen chars');
    expect(host.textContent).not.toContain('Passphrases do not match.');
    expect(continueButton().disabled).toBe(false);
    act(() => continueButton().click());
    expect(await answer!).toBe('fourteen chars');
    expect(vault.prompt.first.value).toBe('');
    expect(host.querySelector('[role=dialog]')).toBeNull();
  });

  it('answers nothing on Escape, and a newer request cancels the pending one', async () => {
    const vault = controller();
    show(<PassphraseDialog prompt={vault.prompt} />);
    let first: Promise<string | null>;
    let second: Promise<string | null>;
    act(() => {
      first = vault.prompt.ask('Turn on password protection');
      vault.prompt.first.value = 'typed but never used';
      second = vault.prompt.ask('Choose a backup passphrase');
    });
    expect(await first!).toBeNull();
    expect(vault.prompt.first.value).toBe('');
    act(() => {
      host.querySelector('[role=dialog]')!.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }));
    });
    expect(await second!).toBeNull();
    expect(host.querySelector('[role=dialog]')).toBeNull();
  });
});

describe('VaultRoot', () => {
  it('shows only the loading line while the database opens, then the workspace, inert while protection switches', () => {
    const vault = controller();
    show(<VaultRoot session={vault.session} screen={vault.screen} theme={vault.theme}><p>workspace</p></VaultRoot>);
    expect(host.textContent).toBe('Opening contact window…');
    act(() => {
      vault.screen.loading.value = false;
      vault.session.unlocked.value = true;
    });
    expect(host.textContent).toBe('workspace');
    act(() => {
      vault.session.inert.value = true;
    });
    expect(host.querySelector('.vault-workspace')?.hasAttribute('inert')).toBe(true);
  });

  it('keeps the draft behind a failed lock with a way back', () => {
    const vault = controller();
    vault.screen.loading.value = false;
    vault.session.unlocked.value = true;
    vault.session.locking.value = true;
    show(<VaultRoot session={vault.session} screen={vault.screen} theme={vault.theme}><p>workspace</p></VaultRoot>);
    expect(host.textContent).toContain('Saving and locking…');
    act(() => {
      vault.session.curtainError.value = 'An edit could not be saved. Return to your draft.';
    });
    act(() => button('Return to your draft')!.click());
    expect(vault.session.locking.value).toBe(false);
    expect(host.querySelector('.vault-workspace')?.hasAttribute('inert')).toBe(false);
  });
});
