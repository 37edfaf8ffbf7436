import { render } from 'preact';
import { useState } from 'preact/hooks';
import { appState, dispatch, redo, undo, workspace } from '../data';
import { createBrowserVault, PrivacySettings, TopBar, useVault, VaultRoot } from '../vault';

const vault = createBrowserVault(workspace);

// Placeholder workspace until the shell mounts inside the vault root.
function Placeholder() {
  const current = useVault();
  const [name, setName] = useState('');
  const contacts = [...appState.state.value.recs.values()].filter((rec) => rec.type === 'item');
  const add = async (event: Event) => {
    event.preventDefault();
    const details = { email: '', phone: '', organisation: '', group: '', birthday: '', lastContact: '', followUp: '', address: '', tags: '' };
    const result = await dispatch('product.record.create', { id: `note:${crypto.randomUUID()}`, title: name, details });
    if (result) setName('');
  };
  return (
    <div>
      <TopBar vault={current} />
      <main class="vault-placeholder">
        <form onSubmit={add}>
          <label>
            Contact name <input value={name} onInput={(event) => setName(event.currentTarget.value)} />
          </label>
          <button type="submit">Add contact</button>
          <button type="button" onClick={() => void undo()}>Undo</button>
          <button type="button" onClick={() => void redo()}>Redo</button>
        </form>
        <ul aria-label="Contacts">
          {contacts.map((rec) => (
            <li key={rec.id}>{rec.title}</li>
          ))}
        </ul>
        <PrivacySettings vault={current} />
      </main>
    </div>
  );
}

const root = document.getElementById('app');
if (root) {
  render(
    <VaultRoot vault={vault}>
      <Placeholder />
    </VaultRoot>,
    root,
  );
}
