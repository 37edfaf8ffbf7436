/** The confirmation dialog: a modal with a focus trap; Enter and Ctrl/⌘+Enter confirm only while allowed. */
import { useEffect, useRef, useState } from 'preact/hooks';
import { answerConfirm, confirmRequest, type ConfirmRequest } from './confirm';
import { visibleFocusables } from './trapFocus';

function Dialog({ request }: { request: ConfirmRequest }) {
  const box = useRef<HTMLDivElement>(null);
  const input = useRef<HTMLInputElement>(null);
  const ok = useRef<HTMLButtonElement>(null);
  const [value, setValue] = useState(request.input?.value ?? '');
  const blocked = !!request.input?.required && value.trim() === '';
  const accept = () => {
    if (!blocked) answerConfirm({ ok: true, value });
  };

  useEffect(() => {
    const frame = requestAnimationFrame(() => {
      if (input.current) {
        input.current.focus();
        input.current.select();
      } else ok.current?.focus();
    });
    // Focus that wanders outside is pulled back.
    const onFocus = (event: FocusEvent) => {
      if (document.querySelector('[data-password-prompt]')) return;
      if (box.current && event.target instanceof Node && !box.current.contains(event.target)) {
        (input.current ?? ok.current)?.focus();
      }
    };
    document.addEventListener('focusin', onFocus);
    return () => {
      cancelAnimationFrame(frame);
      document.removeEventListener('focusin', onFocus);
    };
  }, []);

  const onKey = (event: KeyboardEvent) => {
    if (event.key === 'Escape') {
      event.preventDefault();
      event.stopPropagation();
      answerConfirm({ ok: false });
    } else if (event.key === 'Enter' && (event.ctrlKey || event.metaKey || event.target === input.current)) {
      event.preventDefault();
      event.stopPropagation();
      accept();
    } else if (event.key === 'Tab' && box.current) {
      const items = visibleFocusables(box.current);
      if (items.length === 0) return;
      const at = items.indexOf(document.activeElement as HTMLElement);
      const next = event.shiftKey ? (at <= 0 ? items.length - 1 : at - 1) : (at + 1) % items.length;
      event.preventDefault();
      items[next]!.focus();
    }
  };

  return (
    <div class="dialog-layer">
      <div class="dialog-backdrop" onClick={() => answerConfirm({ ok: false })} />
      <div
        ref={box}
        class="dialog confirm-dialog"
        role="alertdialog"
        aria-modal="true"
        aria-labelledby="confirm-title"
        aria-describedby={request.text ? 'confirm-text' : undefined}
        onKeyDown={onKey}
      >
        <h2 id="confirm-title">{request.title}</h2>
        {request.text && <p id="confirm-text">{request.text}</p>}
        {request.text2 && <p class="muted">{request.text2}</p>}
        {request.input && (
          <label class="field">
            <span>{request.input.label}</span>
            <input
              ref={input}
              type="text"
              placeholder={request.input.placeholder}
              value={value}
              required={request.input.required}
              onInput={(e) => setValue((e.currentTarget as HTMLInputElement).value)}
            />
          </label>
        )}
        <div class="dialog-buttons">
          {request.alt && (
            <button type="button" class="button" onClick={() => answerConfirm({ ok: false, alt: request.alt!.value })}>
              {request.alt.label}
            </button>
          )}
          <span class="spacer" />
          <button type="button" class="button" onClick={() => answerConfirm({ ok: false })}>
            Cancel
          </button>
          <button
            ref={ok}
            type="button"
            class={request.danger ? 'button danger' : 'button primary'}
            disabled={blocked}
            onClick={accept}
          >
            {request.confirm}
          </button>
        </div>
      </div>
    </div>
  );
}

export default function ConfirmHost() {
  const request = confirmRequest.value;
  return request ? <Dialog key={request} request={request} /> : null;
}
