// The workspace shell inside the real host window (WebKitGTK), driven over WebDriver.
import { afterAll, afterEach, beforeAll, describe, expect, test } from 'vitest';
import { startDisplay, type Display } from './support/display';
import { startHostSession, waitFor, type HostSession } from './support/webdriver';

const TAB = '\uE004';

let display: Display;
let host: HostSession | undefined;

beforeAll(async () => {
  display = await startDisplay();
});

afterEach(async () => {
  await host?.end();
  host = undefined;
});

afterAll(async () => {
  await display?.stop();
});

describe('the settings page in the app window', () => {
  test('Tab never reaches the workspace behind it, and the protection switch has its name', async () => {
    host = await startHostSession(display);
    await waitFor(() => host!.execute<boolean>('return !!document.querySelector(\'[data-rail-tool="settings"]\')'), Boolean, 'the rail', 30_000);
    await host.click(await host.find('[data-rail-tool="settings"]'));
    await waitFor(() => host!.execute<string>('return document.activeElement?.textContent ?? ""'), (text) => text === 'Settings', 'the settings heading');
    const label = await host.execute<string>(
      `const ids = document.getElementById('settings-protection').getAttribute('aria-labelledby') || '';
       return ids.split(' ').map((id) => document.getElementById(id)?.textContent.trim()).join(' ');`,
    );
    expect(label).toBe('Password protection');
    const places: string[] = [];
    for (let i = 0; i < 12; i++) {
      await host.press(TAB);
      places.push(
        await host.execute<string>(
          `const active = document.activeElement;
           if (!active || active === document.body) return 'body';
           if (active.closest('.settings-page')) return 'settings';
           return active.closest('.workspace-behind, .workspace') ? 'workspace' : 'window chrome';`,
        ),
      );
    }
    expect(places, places.join(', ')).not.toContain('workspace');
    expect(places).toContain('settings');
  });
});
