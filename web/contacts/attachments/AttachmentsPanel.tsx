// The attachments of one contact, below its form in a note pane: the upload
// controls (revealed by "Add files"), the file being stored with its progress,
// the waiting and failed files, and the attached files with download and remove.

import { useEffect, useMemo, useRef } from 'preact/hooks';
import { useSignal } from '@preact/signals';
import { unsavedWork, type UnsavedWork } from '../../core/drafts/unsavedWork';
import { confirm } from '../../core/overlays/confirm';
import { toast } from '../../core/overlays/toasts';
import { clock } from '../../data/clock';
import type { Attachment } from '../../data/notebook/attachments';
import { appState } from '../../data/state/app';
import { contactTitle } from '../listing';
import { windowPorts, type EditorPorts } from '../ports';
import { downloadBytes, fromBase64, sizeLine } from './attachmentFile';
import { hostAttachments } from './reveal';
import { UploadQueue, type UploadPorts } from './uploadQueue';
import { attachmentChanges, filesOf, windowNotebook, type NotebookPort } from '../photos/photoStore';

export interface AttachmentsPanelProps {
  note: string;
  notebook?: NotebookPort;
  ports?: EditorPorts;
  registry?: UnsavedWork;
  download?: (name: string, bytes: Uint8Array<ArrayBuffer>) => void;
  ask?: typeof confirm;
}

export function AttachmentsPanel(props: AttachmentsPanelProps) {
  const { note, notebook = windowNotebook, ports = windowPorts, registry = unsavedWork } = props;
  const removed = useSignal(0);
  const revealed = useSignal(false);
  const error = useSignal('');
  const input = useRef<HTMLInputElement | null>(null);
  const section = useRef<HTMLElement | null>(null);
  const queue = useMemo(() => {
    const upload: UploadPorts = {
      ...ports,
      now: () => clock.iso(),
      uuid: () => crypto.randomUUID(),
      saved: () => toast('Attachment saved encrypted'),
    };
    const rec = ports.state().recs.get(note);
    const title = rec && rec.type === 'item' ? (contactTitle(rec) ?? '') : '';
    return new UploadQueue(note, upload, registry, title);
  }, [note, ports, registry]);
  useEffect(() => () => queue.close(), [queue]);

  useEffect(
    () =>
      hostAttachments(note, () => {
        revealed.value = true;
        requestAnimationFrame(() => {
          section.current?.scrollIntoView({ block: 'nearest' });
          input.current?.focus();
        });
      }),
    [note],
  );

  // Focus stays in the panel when what held it went away: the controls' Close, a removed row.
  const refocus = useRef<string | null>(null);
  useEffect(() => {
    const wanted = refocus.current;
    refocus.current = null;
    const held = document.activeElement;
    if (!wanted || (held && held !== document.body && held.isConnected)) return;
    (section.current?.querySelector<HTMLElement>(wanted) ?? section.current)?.focus();
  });

  // Read on every render: after a store or removal of our own, and after any workspace change.
  void appState.state.value;
  void attachmentChanges.value;
  void queue.stored.value;
  void removed.value;
  const attachments = filesOf(notebook, note);
  const waiting = queue.count.value;
  const failed = queue.failed.value;
  const running = queue.running.value;
  const progress = queue.progress.value;
  if (!revealed.value && attachments.length === 0 && waiting === 0 && failed.length === 0 && !error.value) return null;

  const close = () => {
    refocus.current = '.attachments-reveal';
    revealed.value = false;
  };

  const remove = async (attachment: Attachment) => {
    const answer = await (props.ask ?? confirm)({
      title: 'Remove attached file?', text: `Remove ${attachment.name} from this record?`, confirm: 'Remove file', danger: true,
    });
    if (!answer.ok) return;
    const outcome = await ports.dispatch('kesto.asset.remove', { id: note, assetId: attachment.id });
    error.value = outcome.ok ? '' : outcome.message || 'Could not remove this file';
    refocus.current = '.attachments-list button';
    removed.value++;
    attachmentChanges.value++;
  };

  return (
    <section class="contact-attachments" aria-label="Note attachments" ref={section} tabIndex={-1}>
      {revealed.value ? (
        <div
          class="attachments-controls"
          onKeyDown={(event) => {
            if (event.key !== 'Escape') return;
            event.preventDefault();
            event.stopPropagation();
            close();
          }}
        >
          <div class="attachments-head">
            <h3>Attachments</h3>
            <button type="button" class="contact-link-button" aria-label="Close attachment controls" onClick={close}>
              Close
            </button>
          </div>
          <p class="contact-hint">
            Files stay encrypted in this vault. Up to 8 MiB each, 32 MiB total. Downloading creates a decrypted copy you choose to save.
          </p>
          <label class="attachments-input">
            <span>Attach files</span>
            <input
              ref={input}
              type="file"
              multiple
              aria-label="Attach files"
              onChange={(event) => {
                const element = event.currentTarget;
                const files = [...(element.files ?? [])];
                element.value = '';
                if (files.length > 0) void queue.add(files);
              }}
            />
          </label>
        </div>
      ) : (
        <button type="button" class="contact-secondary attachments-reveal" onClick={() => (revealed.value = true)}>
          Add files
        </button>
      )}
      {progress && (
        <p class="contact-status attachments-progress" role="status">
          <span>Saving {progress.name}…</span>
          {/* Indeterminate once read: encrypting and storing report no steps. */}
          <progress aria-label={`Saving ${progress.name}`} max={progress.size} value={progress.read < progress.size ? progress.read : undefined} />
        </p>
      )}
      {waiting > 0 && (
        <p class="contact-status attachments-waiting">
          {waiting} files waiting ·{' '}
          <button type="button" class="contact-link-button" disabled={running} onClick={() => void queue.start()}>
            Retry upload
          </button>
          <button type="button" class="contact-link-button" disabled={running} onClick={() => queue.discard()}>
            Discard pending files
          </button>
        </p>
      )}
      {(failed.length > 0 || error.value) && (
        <div class="contact-error attachments-error" role="alert">
          {failed.map((entry, i) => (
            <span key={i}>
              {entry.name}: {entry.message}
            </span>
          ))}
          {error.value && <span>{error.value}</span>}
          <button
            type="button"
            class="contact-link-button"
            onClick={() => {
              queue.dismiss();
              error.value = '';
            }}
          >
            Dismiss
          </button>
        </div>
      )}
      {attachments.length > 0 && (
        <ul class="attachments-list" aria-label="Attached files">
          {attachments.map((attachment) => (
            <li key={attachment.id}>
              <span class="attachments-name">{attachment.name}</span>
              <span class="contact-status">{sizeLine(attachment)}</span>
              <button
                type="button"
                class="contact-link-button"
                aria-label={`Download ${attachment.name}`}
                onClick={() => (props.download ?? downloadBytes)(attachment.name, fromBase64(attachment.data))}
              >
                Download
              </button>
              <button
                type="button"
                class="contact-link-button danger"
                aria-label={`Remove ${attachment.name}`}
                onClick={() => void remove(attachment)}
              >
                Remove
              </button>
            </li>
          ))}
        </ul>
      )}
    </section>
  );
}
