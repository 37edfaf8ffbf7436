import { render } from 'preact';
import { workspace } from '../data';
import { autosavePending, loadDetailsView, pageActions, registerContacts } from '../contacts';
import { noteSections, notesCommands, registerNotes, templateCommands } from '../notes';
import { createBrowserVault, VaultRoot } from '../vault';
import { registerTodos, startTodos, TODO_COMMANDS, todoSections } from '../todos';
import { CALENDAR_COMMANDS, CALENDAR_TIMELINES, registerCalendar, registerCalendarLayer, runCalendarCommand } from '../calendar';
import { TOUCH_LAYER } from '../contacts/touch/calendarSource';
import { backupCommands, createBrowserBackups, vaultCommands } from '../vault/backup';
import { features, ui } from './registry';
import { watchDownloads } from './overlays/downloadToasts';
import { kernelFeature, registerEdition } from './registry/edition';
import { CloseHandshake } from './closeHandshake';
import { router } from './router';
import { services } from './services';
import { connectData, Shell } from './Shell';
import { pageStartTheme, pageTheme, storeWhileOpen } from './theme';
import { detailsView } from './workspace/Details';
import { commandSources, installPalette } from './palette';
import { paneMenuExtras } from './workspace/tabMenus';
import { connectNoteWindows } from './workspace/noteWindowWiring';

// Registration happens once, in this fixed order, before any view is shown.
// The palette goes first: its picker data is the base the features refine.
installPalette();
features.define(kernelFeature);
registerEdition(features, ui, {
  units: [
    { id: 'todos', register: registerTodos },
    { id: 'calendar', register: registerCalendar },
    { id: 'notes', register: (registry) => (registerContacts(registry), registerNotes(registry)) },
  ],
  sectionView: (key) =>
    key === 'activity'
      ? () => import('./recordPage/ActivitySection')
      : (todoSections[key] ?? noteSections[key] ?? (() => import('./registry/PendingSection'))),
  reminderAction: () => import('./registry/reminderAction').then((m) => m.default),
  timelines: CALENDAR_TIMELINES,
});

// Contacts' birthdays and follow-ups, shown in the calendar once turned on there.
registerCalendarLayer(TOUCH_LAYER);

// Persons, organizations, projects and places open on their own page.
ui.page('record', () => import('./recordPage/RecordPage'));

connectData();
watchDownloads();
startTodos();
// The current page's own actions join the pane menu.
paneMenuExtras.push(() =>
  [...pageActions.peek().values()].flat().filter((a) => a.kind === 'menu').map((a) => ({ id: a.id, label: a.label, icon: a.icon, run: a.run })),
);
void loadDetailsView().then((m) => (detailsView.current = m.default));

const { session, screen } = createBrowserVault(workspace, {
  applyTheme: (theme) => pageTheme.set(theme),
  savePending: () => autosavePending() || services.writing(),
});
pageTheme.set(pageStartTheme());
pageTheme.storeWith(storeWhileOpen(session.unlocked, (key, value) => workspace.setPref(key, value)));
const backups = createBrowserBackups(session);
connectNoteWindows(session, screen);
vaultCommands.value = backupCommands(session, backups.backups, backups.restore);
// The vault's "Back up" joins the pane menu (its "Lock" is the workspace's own).
paneMenuExtras.push(() => vaultCommands.peek().filter((c) => c.id === 'backup'));
// The features' commands join the palette.
commandSources.push(
  () => vaultCommands.peek().map(({ id, label, group, icon, hint, run }) => ({ id, label, group, icon, kbd: hint, run })),
  () => TODO_COMMANDS.map(({ id, label, group, route, shortcut, keywords }) => ({ id, label, group, keywords, kbd: shortcut, run: () => router.go(route) })),
  () => CALENDAR_COMMANDS.map((c) => ({ id: c.id, label: c.label, group: c.group, keywords: c.keywords, kbd: c.shortcut, run: () => runCalendarCommand(c) })),
  () => notesCommands.map(({ id, label, run }) => ({ id, label, group: 'Commands' as const, run })),
  templateCommands,
);
new CloseHandshake({
  save: () => session.windowClosing(),
  report: (text) => (session.alert.value = text),
}).listen();

const root = document.getElementById('app');
if (root) {
  render(
    <VaultRoot session={session} screen={screen} theme={pageTheme} backups={backups}>
      <Shell />
    </VaultRoot>,
    root,
  );
}
