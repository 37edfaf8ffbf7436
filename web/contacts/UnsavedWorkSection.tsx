// Drafts whose editor closed while they still held unsaved work.

import { unsavedWork, type UnsavedWork } from '../core/drafts/unsavedWork';

export function UnsavedWorkSection({ registry = unsavedWork }: { registry?: UnsavedWork }) {
  const entries = registry.recoverable.value;
  if (entries.length === 0) return null;
  return (
    <section class="unsaved-work" aria-label="Unsaved file and drawing recovery">
      <h2>Unsaved work</h2>
      <p class="contact-hint">
        This work remains in this tab. Save it before locking, download a decrypted recovery copy, or discard it deliberately.
      </p>
      <ul>
        {entries.map((entry) => (
          <li key={entry.id} class="unsaved-work-row">
            <span class="unsaved-work-title">{entry.title}</span>
            <span class="unsaved-work-buttons">
              <button type="button" class="contact-secondary" onClick={() => registry.save(entry.id).catch(() => undefined)}>
                Save recovered work
              </button>
              {entry.download && (
                <button type="button" class="contact-secondary" onClick={() => entry.download?.()}>
                  Download recovered copy
                </button>
              )}
              <button type="button" class="contact-secondary danger" onClick={() => registry.discard(entry.id)}>
                Discard recovered work
              </button>
            </span>
            {entry.error && (
              <p class="contact-error" role="alert">
                {entry.error}
              </p>
            )}
          </li>
        ))}
      </ul>
    </section>
  );
}
