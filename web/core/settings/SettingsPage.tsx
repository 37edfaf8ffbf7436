/** The settings page: appearance, privacy and backups. */
import { useEffect, useRef, useState } from 'preact/hooks';
import type { VaultSession } from '../../vault';
import { pageTheme } from '../theme';
import { Icon } from '../ui/Icon';
import { dragRegionDown } from '../workspace/desktop';
import { ReminderSettings } from '../../todos/reminders/ReminderSettings';
import { TouchDragSetting } from '../dnd/TouchDragSetting';
import { TouchSettings } from '../../contacts/touch/TouchSettings';

export interface SettingsProps {
  vault: VaultSession | undefined;
  onback: () => void;
  /** Exports a backup; resolves with the status to show (where the file went, when known). */
  onexport?: (() => Promise<string | void>) | undefined;
  onimport?: (() => void) | undefined;
  /** Present while the vault a restore replaced is kept: puts it back. */
  onundo?: (() => Promise<void>) | undefined;
}

function Privacy({ vault }: { vault: VaultSession | undefined }) {
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState('');
  const on = vault?.protected.value ?? false;
  const busy = vault?.busy.value ?? true;
  const change = async (next: boolean) => {
    if (!vault || saving || vault.busy.peek()) return;
    setSaving(true);
    setError('');
    try {
      await vault.setProtection(next);
    } catch (e) {
      const message = e instanceof Error ? e.message : typeof e === 'string' ? e : '';
      setError(message || 'Could not change password protection. Reopen the app and try again.');
    } finally {
      setSaving(false);
    }
  };
  return (
    <section class="settings-section" aria-labelledby="settings-privacy">
      <h2 id="settings-privacy">Privacy</h2>
      <div class="settings-row">
        <div class="settings-text">
          <label class="settings-label" id="settings-protection-label" for="settings-protection">
            Password protection
          </label>
          <p class="settings-help" id="settings-protection-help">
            {on
              ? 'Your passphrase is required when opening the app.'
              : vault?.inKeyring.value
                ? 'Opens automatically on this device. Your key is kept in the system keyring.'
                : 'Opens automatically on this device. Anyone using this device profile can open your space.'}
          </p>
          <p class="settings-help">Backups stay encrypted. With protection off, you choose a passphrase when exporting.</p>
        </div>
        <button
          id="settings-protection"
          type="button"
          role="switch"
          class="switch"
          aria-checked={on ? 'true' : 'false'}
          // Not every web view names a button by its <label>; the switch names itself.
          aria-labelledby="settings-protection-label"
          aria-describedby="settings-protection-help"
          disabled={busy || saving || !vault}
          onClick={() => void change(!on)}
        >
          <span class="switch-thumb" aria-hidden="true" />
        </button>
      </div>
      {saving && (
        <p class="settings-status" role="status">
          Saving…
        </p>
      )}
      {error && (
        <p class="inline-error" role="alert">
          {error}
        </p>
      )}
    </section>
  );
}

function Backups({ onexport, onimport, onundo, busy }: Pick<SettingsProps, 'onexport' | 'onimport' | 'onundo'> & { busy: boolean }) {
  const [exporting, setExporting] = useState(false);
  const [status, setStatus] = useState('');
  const [error, setError] = useState('');
  const run = async () => {
    if (!onexport || exporting || busy) return;
    setStatus('');
    setError('');
    setExporting(true);
    try {
      setStatus((await onexport()) || 'Backup download started. Check that the file was saved.');
    } catch (e) {
      setError(e instanceof Error ? e.message : String(e));
    } finally {
      setExporting(false);
    }
  };
  return (
    <section class="settings-section" aria-labelledby="settings-backups">
      <h2 id="settings-backups">Backup &amp; restore</h2>
      <div class="settings-row">
        <div class="settings-text">
          <span class="settings-label">Export backup</span>
          <p class="settings-help">Download your complete vault as an encrypted .kesto file, including records, attachments, bookmarks and preferences.</p>
        </div>
        <button type="button" class="button" disabled={!onexport || exporting || busy} onClick={() => void run()}>
          <Icon name="download" /> {exporting ? 'Exporting…' : 'Export backup'}
        </button>
      </div>
      <div class="settings-row">
        <div class="settings-text">
          <span class="settings-label">Restore backup</span>
          <p class="settings-help">
            Restore an encrypted .kesto backup. You’ll confirm before replacing this vault, and a backup of the current vault downloads first.
          </p>
        </div>
        <button type="button" class="button" disabled={!onimport || busy} onClick={onimport}>
          <Icon name="upload" /> Restore backup
        </button>
      </div>
      {onundo && (
        <div class="settings-row">
          <div class="settings-text">
            <span class="settings-label">Undo restore</span>
            <p class="settings-help">The vault the last restore replaced is still kept on this device. Put it back in place of the restored one.</p>
          </div>
          <button
            type="button"
            class="button"
            disabled={busy || exporting}
            onClick={() => {
              setError('');
              onundo().catch((e: unknown) => setError(e instanceof Error ? e.message : String(e)));
            }}
          >
            Undo restore
          </button>
        </div>
      )}
      <p class="settings-footnote">You’ll need the backup’s passphrase to open it.</p>
      {status && (
        <p class="settings-status" role="status">
          {status}
        </p>
      )}
      {error && (
        <p class="inline-error" role="alert">
          {error}
        </p>
      )}
    </section>
  );
}

export function SettingsPage({ vault, onback, onexport, onimport, onundo }: SettingsProps) {
  const heading = useRef<HTMLHeadingElement>(null);
  useEffect(() => {
    requestAnimationFrame(() => heading.current?.focus());
  }, []);
  const theme = pageTheme.theme.value;
  const busy = vault?.busy.value ?? false;
  return (
    <main class="settings-page" aria-label="Settings">
      <div class="settings-top" onMouseDown={dragRegionDown} data-window-controls="">
        <button type="button" class="button ghost" onClick={onback}>
          <Icon name="back" /> Back to Rovivi
        </button>
      </div>
      <div class="settings-content">
        <h1 ref={heading} tabIndex={-1}>
          Settings
        </h1>
        <p class="lead">Preferences and backups for this vault.</p>
        <section class="settings-section" aria-labelledby="settings-appearance">
          <h2 id="settings-appearance">Appearance</h2>
          <div class="settings-row">
            <div class="settings-text">
              <span class="settings-label" id="settings-theme-label">
                Colour theme
              </span>
              <p class="settings-help">Choose the appearance of your workspace.</p>
            </div>
            <div class="segmented" role="radiogroup" aria-labelledby="settings-theme-label">
              {(['light', 'dark'] as const).map((value) => (
                <button
                  key={value}
                  type="button"
                  role="radio"
                  aria-checked={theme === value ? 'true' : 'false'}
                  class={theme === value ? 'segment selected' : 'segment'}
                  disabled={busy || !vault}
                  onClick={() => theme !== value && pageTheme.toggle()}
                >
                  <Icon name={value === 'light' ? 'sun' : 'moon'} /> {value === 'light' ? 'Light' : 'Dark'}
                </button>
              ))}
            </div>
          </div>
        </section>
        <Privacy vault={vault} />
        <ReminderSettings />
        <TouchDragSetting />
        <TouchSettings />
        <Backups onexport={onexport} onimport={onimport} onundo={onundo} busy={busy} />
      </div>
    </main>
  );
}
