import { useEffect, useRef } from 'preact/hooks';
import { MAX_PASSPHRASE } from './format';
import type { PassphrasePrompt } from './prompt';

/** The modal passphrase prompt; Escape, a click outside or Cancel answers with nothing. */
export function PassphraseDialog({ prompt }: { prompt: PassphrasePrompt }) {
  const request = prompt.request.value;
  const first = useRef<HTMLInputElement>(null);
  const previous = useRef<Element | null>(null);

  useEffect(() => {
    if (!request) return;
    previous.current = document.activeElement;
    first.current?.focus();
    return () => {
      const back = previous.current;
      if (back instanceof HTMLElement && back.isConnected) back.focus();
    };
  }, [request]);

  if (!request) return null;
  const mismatch = prompt.mismatch();
  return (
    <div
      class="vault-backdrop"
      onMouseDown={(event) => {
        if (event.target === event.currentTarget) prompt.cancel();
      }}
    >
      <div
        class="vault-dialog"
        role="dialog"
        aria-modal="true"
        aria-labelledby="vault-prompt-title"
        data-password-prompt=""
        onKeyDown={(event) => {
          if (event.key === 'Escape') {
            event.preventDefault();
            event.stopPropagation();
            prompt.cancel();
          }
        }}
      >
        <form
          onSubmit={(event) => {
            event.preventDefault();
            prompt.submit();
          }}
        >
          <h2 id="vault-prompt-title">{request.title}</h2>
          <p>Use at least 14 characters. Keep this passphrase safe; there is no password reset.</p>
          <label>
            New passphrase
            <input
              ref={first}
              type="password"
              autoComplete="new-password"
              minLength={14}
              maxLength={MAX_PASSPHRASE}
              value={prompt.first.value}
              onInput={(event) => (prompt.first.value = event.currentTarget.value)}
            />
          </label>
          <label>
            Repeat passphrase
            <input
              type="password"
              autoComplete="new-password"
              minLength={14}
              maxLength={MAX_PASSPHRASE}
              value={prompt.repeat.value}
              onInput={(event) => (prompt.repeat.value = event.currentTarget.value)}
            />
          </label>
          {mismatch && <p role="status">Passphrases do not match.</p>}
          <div class="vault-actions">
            <button type="submit" class="vault-primary" disabled={!prompt.canContinue()}>
              Continue
            </button>
            <button type="button" onClick={() => prompt.cancel()}>
              Cancel
            </button>
          </div>
        </form>
      </div>
    </div>
  );
}
