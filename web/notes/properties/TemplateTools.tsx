/** "Save as template" in a note's tools, with the list of saved templates to delete. */
import { useState } from 'preact/hooks';
import { templateName } from '../../data/ops/notebook';
import { bodyTitle } from '../../data/model/workspace';
import { appState } from '../../data/state/app';
import { storedText } from '../text/editor/ports';
import { notebookResources } from '../text/resources';
import { send } from './send';

const MAX_NAME = 100;

export function TemplateTools({ note }: { note: string }) {
  const [name, setName] = useState('');
  const [status, setStatus] = useState('');
  const [error, setError] = useState('');
  const templates = notebookResources.value.templates;
  const rec = appState.state.value.recs.get(note);
  const title = rec ? bodyTitle(rec) : '';

  const saveTemplate = async () => {
    setStatus('');
    setError('');
    const sent = await send('kesto.template.put', () => ({
      template: { id: crypto.randomUUID(), name: templateName(name, title), body: storedText(appState.state.peek(), note).text },
    }), 'Could not save the template');
    if (sent.ok) {
      setName('');
      setStatus('Template saved');
    } else {
      setError(sent.message);
    }
  };

  return (
    <details class="note-tool note-templates">
      <summary>Save as template</summary>
      <form
        class="note-template-form"
        onSubmit={(event) => {
          event.preventDefault();
          void saveTemplate();
        }}
      >
        <label for={`template-name-${note}`}>Template name</label>
        <input
          id={`template-name-${note}`} type="text" maxLength={MAX_NAME} value={name} placeholder={title || 'Template'}
          onInput={(e) => setName(e.currentTarget.value)}
        />
        <button type="submit" class="contact-secondary">Save template</button>
      </form>
      {status && <p class="contact-hint" role="status">{status}</p>}
      {error && <p class="contact-error" role="alert">{error}</p>}
      {templates.length > 0 && (
        <ul class="note-template-list" aria-label="Templates">
          {templates.map((template) => (
            <li key={template.id}>
              <span>{template.name}</span>
              <button
                type="button" class="contact-link-button danger" aria-label={`Delete template ${template.name}`}
                onClick={() => void send('kesto.template.remove', { id: template.id }, 'Could not delete the template').then((sent) => sent.ok || setError(sent.message))}
              >
                Delete template
              </button>
            </li>
          ))}
        </ul>
      )}
    </details>
  );
}
