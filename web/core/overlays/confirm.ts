/** The confirmation dialog's store: one request at a time. */
import { signal } from '@preact/signals';
import { RANK, registerLayer } from './layers';

export interface ConfirmRequest {
  title: string;
  text?: string;
  text2?: string;
  input?: { label: string; placeholder?: string; value?: string; required?: boolean };
  alt?: { label: string; value: string };
  confirm: string;
  danger?: boolean;
}

export type ConfirmAnswer = { ok: false; alt?: string } | { ok: true; value: string };

interface Open {
  request: ConfirmRequest;
  answer: (a: ConfirmAnswer) => void;
}

export const confirmRequest = signal<ConfirmRequest | undefined>(undefined);
let open: Open | undefined;

export function confirm(request: ConfirmRequest): Promise<ConfirmAnswer> {
  open?.answer({ ok: false });
  const returnTo = document.activeElement;
  return new Promise((resolve) => {
    let release = () => undefined as void;
    const current: Open = {
      request,
      answer: (a) => {
        if (open !== current) return;
        open = undefined;
        confirmRequest.value = undefined;
        release();
        if (returnTo instanceof HTMLElement && returnTo.isConnected) requestAnimationFrame(() => returnTo.focus());
        resolve(a);
      },
    };
    open = current;
    release = registerLayer(() => current.answer({ ok: false }), RANK.dialog);
    confirmRequest.value = request;
  });
}

export function answerConfirm(answer: ConfirmAnswer): void {
  open?.answer(answer);
}
