/** The toast stack, announced politely. */
import { IS_APPLE } from '../keys/combo';
import { services, undoVersion } from '../services';
import { Icon } from '../ui/Icon';
import { dismissToast, pauseToast, resumeToast, toasts, type Toast } from './toasts';

function ToastText({ item }: { item: Toast }) {
  if (!item.name) return <span class="toast-text">{item.text}</span>;
  const at = item.text.indexOf(item.name);
  return (
    <span class="toast-text">
      {item.text.slice(0, at)}
      <span class="toast-name">{item.name}</span>
      {item.text.slice(at + item.name.length)}
    </span>
  );
}

function ToastView({ item }: { item: Toast }) {
  void undoVersion.value;
  const hasUndo = item.undoTx !== undefined || item.undo !== undefined;
  const undoable = item.undoTx !== undefined ? services.undo.isTop(item.undoTx) : item.undo !== undefined;
  return (
    <div
      class={item.tone === 'error' ? 'toast error' : 'toast'}
      onPointerEnter={() => pauseToast(item.id)}
      onPointerLeave={() => resumeToast(item.id)}
      onFocusIn={() => pauseToast(item.id)}
      onFocusOut={() => resumeToast(item.id)}
    >
      <ToastText item={item} />
      {hasUndo && (
        <button
          type="button"
          class="toast-button"
          disabled={!undoable}
          onClick={() => {
            dismissToast(item.id);
            if (item.undo) item.undo();
            else void services.undo.undo(item.undoTx);
          }}
        >
          Undo <kbd>{IS_APPLE ? '⌘Z' : 'Ctrl+Z'}</kbd>
        </button>
      )}
      {item.action && (
        <button
          type="button"
          class="toast-button"
          onClick={() => {
            item.action!.run();
            dismissToast(item.id);
          }}
        >
          {item.action.label}
        </button>
      )}
      <button type="button" class="toast-dismiss" aria-label="Dismiss" title="Dismiss" onClick={() => dismissToast(item.id)}>
        <Icon name="close" size={14} />
      </button>
    </div>
  );
}

export default function ToastHost() {
  return (
    <div class="toasts" role="status" aria-live="polite">
      {toasts.value.map((item) => (
        <ToastView key={item.id} item={item} />
      ))}
    </div>
  );
}
