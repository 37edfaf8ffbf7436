// @vitest-environment happy-dom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { signal } from '@preact/signals';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { WorkspaceDriver } from '../../data/pipeline/port';
import { LockScreen } from '../lockScreen/LockScreen';
import { LockScreenModel } from '../lockScreen/model';
import { VaultSession } from '../session/session';
import { Backups } from './backups';
import { RestoreDialog } from './RestoreDialog';
import { RestoreModel } from './restore';

let host: HTMLElement;

function setup(hasVault: boolean, unlocked: boolean) {
  const session = new VaultSession({
    openStore: () => new Promise(() => undefined),
    rules: { newDocument: () => ({}) as never, checkDocument: () => undefined, loadDocument: () => ({}) as never },
    workspace: {} as WorkspaceDriver,
    reload: () => undefined,
    hidden: () => false,
    now: () => 0,
    applyTheme: () => undefined,
    persist: () => undefined,
  });
  session.hasVault.value = hasVault;
  session.unlocked.value = unlocked;
  const backups = new Backups(session, { save: async () => null, now: () => new Date(), announce: () => undefined, reload: () => undefined });
  const restore = new RestoreModel(backups);
  const screen = new LockScreenModel(session, () => false);
  act(() =>
    render(
      <>
        <LockScreen screen={screen} theme={{ theme: signal('light'), toggle: () => undefined }} onRestore={() => restore.toggle()} />
        <RestoreDialog model={restore} />
      </>,
      host,
    ),
  );
  return restore;
}

const button = (name: string) => [...host.querySelectorAll('button')].find((b) => b.textContent?.trim() === name);
const dialog = () => host.querySelector('[role=dialog]');

beforeEach(() => {
  host = document.createElement('div');
  document.body.append(host);
});
afterEach(() => {
  render(null, host);
  host.remove();
});

describe('RestoreDialog', () => {
  it.each([
    ['a locked vault', true, false, 'Unlock your current vault first.', true],
    ['no vault yet', false, false, 'This replaces this app’s vault. A backup of the existing vault downloads first.', false],
    ['an open vault', true, true, 'This replaces this app’s vault. A backup of the existing vault downloads first.', false],
  ])('with %s', (_, hasVault, unlocked, text, lockedOut) => {
    const restore = setup(hasVault, unlocked);
    act(() => button('Restore an encrypted backup')!.click());
    expect(dialog()?.textContent).toContain(text);
    act(() => {
      restore.file.value = new File(['{}'], 'b.kesto');
      restore.confirmed.value = true;
    });
    const submit = [...dialog()!.querySelectorAll('button')].find((b) => b.textContent === 'Restore backup')!;
    expect(submit.disabled).toBe(lockedOut);
  });

  it('Escape closes it and clears the fields, but not while a restore runs', () => {
    const restore = setup(false, false);
    act(() => restore.openRestore());
    act(() => {
      restore.passphrase.value = 'typed';
      restore.busy.value = true;
    });
    const escape = () => act(() => void dialog()!.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true })));
    escape();
    expect(dialog()).not.toBeNull();
    expect([...dialog()!.querySelectorAll('input')].every((input) => input.disabled)).toBe(true);
    act(() => {
      restore.busy.value = false;
    });
    escape();
    expect(dialog()).toBeNull();
    expect(restore.passphrase.value).toBe('');
  });

  it('the lock screen button toggles it', () => {
    const restore = setup(true, false);
    const toggle = vi.spyOn(restore, 'toggle');
    act(() => button('Restore an encrypted backup')!.click());
    act(() => button('Restore an encrypted backup')!.click());
    expect(toggle).toHaveBeenCalledTimes(2);
    expect(dialog()).toBeNull();
  });
});
