// A reminder in the real host window reaches the desktop's notification service:
// the window runs on a private session bus, where a small stub of that service
// (built here with GIO) answers and writes down what it was asked to show.

import { spawn, spawnSync, type ChildProcess } from 'node:child_process';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { startDisplay, type Display } from './support/display';
import { startKeyring, type Keyring } from './support/keyring';
import { startHostSession, waitFor, type HostSession } from './support/webdriver';

let display: Display;
let bus: Keyring;
let service: ChildProcess | undefined;
let host: HostSession | undefined;
let seen = '';

// Owns org.freedesktop.Notifications; prints "notify <summary>" for every Notify call.
const STUB = `#include <gio/gio.h>
#include <stdio.h>
static const char *xml =
  "<node><interface name='org.freedesktop.Notifications'>"
  "<method name='GetCapabilities'><arg type='as' direction='out'/></method>"
  "<method name='Notify'><arg type='s'/><arg type='u'/><arg type='s'/><arg type='s'/><arg type='s'/>"
  "<arg type='as'/><arg type='a{sv}'/><arg type='i'/><arg type='u' direction='out'/></method>"
  "<method name='CloseNotification'><arg type='u'/></method>"
  "<method name='GetServerInformation'><arg type='s' direction='out'/><arg type='s' direction='out'/>"
  "<arg type='s' direction='out'/><arg type='s' direction='out'/></method>"
  "</interface></node>";
static guint32 next_id = 1;
static void call(GDBusConnection *c, const gchar *s, const gchar *p, const gchar *i, const gchar *m, GVariant *args,
                 GDBusMethodInvocation *inv, gpointer d) {
  if (g_str_equal(m, "GetCapabilities")) {
    const gchar *caps[] = {"body", "actions", NULL};
    g_dbus_method_invocation_return_value(inv, g_variant_new("(^as)", caps));
  } else if (g_str_equal(m, "Notify")) {
    const gchar *summary = NULL;
    g_variant_get_child(args, 3, "&s", &summary);
    printf("notify %s\\n", summary);
    fflush(stdout);
    g_dbus_method_invocation_return_value(inv, g_variant_new("(u)", next_id++));
  } else if (g_str_equal(m, "GetServerInformation")) {
    g_dbus_method_invocation_return_value(inv, g_variant_new("(ssss)", "stub", "test", "1", "1.2"));
  } else {
    g_dbus_method_invocation_return_value(inv, NULL);
  }
}
static const GDBusInterfaceVTable vtable = {call, NULL, NULL};
static void acquired(GDBusConnection *c, const gchar *name, gpointer d) {
  GDBusNodeInfo *info = g_dbus_node_info_new_for_xml(xml, NULL);
  g_dbus_connection_register_object(c, "/org/freedesktop/Notifications", info->interfaces[0], &vtable, NULL, NULL, NULL);
}
static void owned(GDBusConnection *c, const gchar *name, gpointer d) { printf("ready\\n"); fflush(stdout); }
int main(void) {
  g_bus_own_name(G_BUS_TYPE_SESSION, "org.freedesktop.Notifications", 0, acquired, owned, NULL, NULL, NULL);
  g_main_loop_run(g_main_loop_new(NULL, FALSE));
}
`;

function buildStub(): string {
  const dir = mkdtempSync(join(tmpdir(), 'rovivi-notify-'));
  writeFileSync(join(dir, 'stub.c'), STUB);
  const flags = spawnSync('pkg-config', ['--cflags', '--libs', 'gio-2.0'], { encoding: 'utf8' }).stdout.trim().split(/\s+/);
  const built = spawnSync('cc', ['-o', join(dir, 'stub'), join(dir, 'stub.c'), ...flags], { encoding: 'utf8' });
  if (built.status !== 0) throw new Error(`the notification stub did not build: ${built.stderr}`);
  return join(dir, 'stub');
}

beforeAll(async () => {
  display = await startDisplay();
  bus = await startKeyring(display.env);
  service = spawn(buildStub(), [], { env: { ...display.env, DBUS_SESSION_BUS_ADDRESS: bus.busAddress }, stdio: ['ignore', 'pipe', 'ignore'] });
  service.stdout?.on('data', (chunk: Buffer) => (seen += chunk.toString()));
  await waitFor(() => seen, (text) => text.includes('ready'), 'the notification stub on the bus');
});

afterAll(async () => {
  await host?.end();
  service?.kill();
  await bus?.stop();
  await display?.stop();
});

/** The wall clock of Ljubljana now, as HH:MM. */
function ljubljanaNow(): string {
  return new Intl.DateTimeFormat('en-GB', { timeZone: 'Europe/Ljubljana', hour: '2-digit', minute: '2-digit', hourCycle: 'h23' }).format(new Date());
}

describe('reminders in the app window', () => {
  test('a due reminder is shown through the desktop notification service with the lock-screen-safe title', async () => {
    host = await startHostSession({ ...display, env: { ...display.env, DBUS_SESSION_BUS_ADDRESS: bus.busAddress } });
    await host.navigate('kesto://localhost/index.html#/todos');
    const input = await waitFor(() => host!.find('#todos-quick-add').catch(() => ''), Boolean, 'the quick-add line', 30_000);
    expect(await host.execute<string>('return Notification.permission')).toBe('granted');
    const at = ljubljanaNow();
    // A reminder at this minute is due at once.
    await host.type(input, `Water the plants remind at ${at}\uE007`);
    await waitFor(() => seen, (text) => text.includes('notify '), 'a notification on the bus', 20_000);
    expect(seen.split('\n').filter((line) => line.startsWith('notify '))).toEqual([`notify Reminder · ${at}`]);
    expect(await host.execute<number>('return document.querySelectorAll(".reminder-banner").length')).toBe(1);
  });
});
