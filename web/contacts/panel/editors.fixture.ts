// Two windows' workspaces over one shared store, with the real operations and
// document rules: what one window writes, the other adopts on its next write.

import { dataRules, newDocument, Workspace, type VaultDocument, type WorkspaceState } from '../../data';
import { UnsavedWork } from '../../core/drafts/unsavedWork';
import { workspacePorts, type EditorPorts } from '../ports';

export class SharedStore {
  text: string;
  writes = 0;
  constructor(document: VaultDocument) {
    this.text = JSON.stringify(document);
  }
}

export interface Window {
  ws: Workspace;
  ports: EditorPorts;
  registry: UnsavedWork;
  calls: string[];
  state(): WorkspaceState;
}

export async function openWindow(store: SharedStore): Promise<Window> {
  let seen = store.writes;
  const calls: string[] = [];
  const ws = new Workspace({ rules: dataRules, setInterval: () => 0, clearInterval: () => undefined });
  await ws.start(JSON.parse(store.text) as VaultDocument, {
    async saveText(json) {
      store.text = typeof json === 'string' ? json : new TextDecoder().decode(json);
      store.writes += 1;
      seen = store.writes;
    },
    access: {
      enabled: () => true,
      run: (task) => task(),
      load: async () => {
        if (seen === store.writes) return null;
        seen = store.writes;
        return JSON.parse(store.text) as VaultDocument;
      },
      changed: () => undefined,
    },
  });
  const ports = workspacePorts(ws);
  const counted: EditorPorts = {
    dispatch: (op, args, options) => {
      calls.push(op);
      return ports.dispatch(op, args, options);
    },
    state: ports.state,
  };
  return { ws, ports: counted, registry: new UnsavedWork((step) => ws.onFlush(step)), calls, state: () => ws.state()! };
}

export const CONTACT = 'note:ana';

/** A store holding the seed records and one contact, Ana, with an email. */
export async function storeWithContact(): Promise<SharedStore> {
  const store = new SharedStore(newDocument());
  const first = await openWindow(store);
  const details = {
    email: 'ana@example.com', phone: '', organisation: '', group: '', birthday: '1990-04-02',
    lastContact: '', followUp: '', address: '', tags: '',
  };
  const ok = await first.ports.dispatch('product.record.create', { id: CONTACT, title: 'Ana', details, body: 'Met at the lake' });
  if (!ok.ok) throw new Error(ok.message);
  first.ws.stop();
  return store;
}
