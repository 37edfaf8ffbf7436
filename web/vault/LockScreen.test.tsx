// @vitest-environment happy-dom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import type { WorkspaceDriver } from '../data/pipeline/port';
import { VaultController } from './controller';
import { LockScreen } from './LockScreen';
import { PassphraseDialog } from './PassphraseDialog';
import { VaultControls } from './VaultControls';
import { VaultRoot } from './VaultRoot';

let host: HTMLElement;

function controller(): VaultController {
  return new VaultController({
    openStore: () => new Promise(() => undefined),
    rules: { newDocument: () => { throw new Error('unused'); }, checkDocument: () => undefined, loadDocument: () => { throw new Error('unused'); } },
    workspace: {} as WorkspaceDriver,
    reload: () => undefined,
    hidden: () => false,
    now: () => 0,
    applyTheme: () => undefined,
    persist: () => undefined,
  });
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
    vault.hasVault.value = hasVault;
    vault.ready.value = ready;
    vault.busy.value = busy;
    show(<LockScreen vault={vault} />);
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
    vault.hasVault.value = true;
    vault.error.value = 'Could not unlock. Check your passphrase or restore a valid backup.';
    show(<LockScreen vault={vault} />);
    expect(host.textContent).toContain('YOUR OWN LITTLE SPACE');
    expect(host.querySelector('h1')?.textContent).toBe('Keep your connections close.');
    expect(host.textContent).toContain('Encrypted on this device · Works offline · No account');
    expect(host.querySelector('[role=alert]')?.textContent).toBe(vault.error.value);
    act(() => button('Restore an encrypted backup')!.click());
    expect(vault.restoreOpen.value).toBe(true);
  });

  it('gives focus back to the passphrase field after a failed attempt', () => {
    const vault = controller();
    vault.hasVault.value = true;
    vault.ready.value = true;
    show(<LockScreen vault={vault} />);
    host.querySelector<HTMLButtonElement>('button[type=submit]')!.focus();
    act(() => {
      vault.busy.value = true;
    });
    (document.activeElement as HTMLElement | null)?.blur();
    act(() => {
      vault.error.value = 'Could not unlock. Check your passphrase or restore a valid backup.';
      vault.busy.value = false;
    });
    expect(document.activeElement).toBe(field('Passphrase'));
  });
});

describe('VaultControls', () => {
  it.each([
    ['locked, light', false, true, 'light', ['Switch colour theme'], 'Use dark theme', 'false'],
    ['open, unprotected, dark', true, false, 'dark', ['Switch colour theme', 'Settings'], 'Use light theme', 'true'],
    ['open, protected', true, true, 'light', ['Switch colour theme', 'Settings', 'Lock'], 'Use dark theme', 'false'],
  ] as const)('%s', (_, unlocked, protectedVault, theme, buttons, tooltip, pressed) => {
    const vault = controller();
    vault.unlocked.value = unlocked;
    vault.protected.value = protectedVault;
    vault.theme.value = theme;
    show(<VaultControls vault={vault} />);
    expect(host.querySelector('[role=group]')?.getAttribute('aria-label')).toBe('Vault controls');
    const names = [...host.querySelectorAll('button')].map((b) => b.getAttribute('aria-label') ?? b.textContent);
    expect(names).toEqual(buttons);
    expect(button('Switch colour theme')!.title).toBe(tooltip);
    expect(button('Switch colour theme')!.getAttribute('aria-pressed')).toBe(pressed);
    if (protectedVault && unlocked) expect(button('Lock')!.title).toBe('Lock · Ctrl/⌘ Shift L');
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
    show(<VaultRoot vault={vault}><p>workspace</p></VaultRoot>);
    expect(host.textContent).toBe('Opening contact window…');
    act(() => {
      vault.loading.value = false;
      vault.unlocked.value = true;
    });
    expect(host.textContent).toBe('workspace');
    act(() => {
      vault.inert.value = true;
    });
    expect(host.querySelector('.vault-workspace')?.hasAttribute('inert')).toBe(true);
  });

  it('keeps the draft behind a failed lock with a way back', () => {
    const vault = controller();
    vault.loading.value = false;
    vault.unlocked.value = true;
    vault.locking.value = true;
    show(<VaultRoot vault={vault}><p>workspace</p></VaultRoot>);
    expect(host.textContent).toContain('Saving and locking…');
    act(() => {
      vault.curtainError.value = 'An edit could not be saved. Return to your draft.';
    });
    act(() => button('Return to your draft')!.click());
    expect(vault.locking.value).toBe(false);
    expect(host.querySelector('.vault-workspace')?.hasAttribute('inert')).toBe(false);
  });
});
