import { render } from 'preact';
import { workspace } from '../data';
import { autosavePending, loadDetailsView, pageActions, registerContacts } from '../contacts';
import { createBrowserVault, VaultRoot } from '../vault';
import { features, ui } from './registry';
import { watchDownloads } from './overlays/downloadToasts';
import { kernelFeature, registerEdition } from './registry/edition';
import { services } from './services';
import { connectData, Shell } from './Shell';
import { detailsView } from './workspace/Details';
import { paneMenuExtras } from './workspace/tabMenus';

// Registration happens once, in this fixed order, before any view is shown.
features.define(kernelFeature);
registerEdition(features, ui, {
  units: [{ id: 'notes', register: registerContacts }],
  sectionView: () => () => import('./registry/PendingSection'),
  reminderAction: () => import('./registry/reminderAction').then((m) => m.default),
});

connectData();
watchDownloads();
// The current page's own actions join the pane menu.
paneMenuExtras.push(() =>
  [...pageActions.peek().values()].flat().filter((a) => a.kind === 'menu').map((a) => ({ id: a.id, label: a.label, icon: a.icon, run: a.run })),
);
void loadDetailsView().then((m) => (detailsView.current = m.default));

const vault = createBrowserVault(workspace, () => autosavePending() || services.writing());

const root = document.getElementById('app');
if (root) {
  render(
    <VaultRoot vault={vault}>
      <Shell />
    </VaultRoot>,
    root,
  );
}
