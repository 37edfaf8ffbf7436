// The profile photo picker: avatar button, change/remove buttons, a hidden
// file input, and the error line with retry and discard.

import { useEffect, useMemo, useRef } from 'preact/hooks';
import type { UnsavedWork } from '../../core/drafts/unsavedWork';
import { PhotoPicker, type PhotoOwner, type PhotoValue } from './photoPicker';

export interface PhotoPickerProps {
  value: PhotoValue;
  owner: PhotoOwner;
  registry?: UnsavedWork;
}

export function PhotoPickerView({ value, owner, registry }: PhotoPickerProps) {
  const live = useRef(owner);
  live.current = owner;
  const picker = useMemo(
    () => new PhotoPicker({ busy: (busy) => live.current.busy(busy), select: (photo) => live.current.select(photo) }, registry),
    [registry],
  );
  useEffect(() => () => picker.close(), [picker]);
  const input = useRef<HTMLInputElement | null>(null);
  const shown = picker.shown(value);
  const busy = picker.busy.value;
  const pick = () => input.current?.click();
  return (
    <div class="photo-picker">
      <button
        type="button"
        class="photo-picker-avatar"
        aria-label={shown ? 'Change profile photo' : 'Add profile photo'}
        disabled={busy}
        onClick={pick}
      >
        {shown ? <img src={shown} alt="Profile" width={64} height={64} /> : <span aria-hidden="true">+</span>}
      </button>
      <div class="photo-picker-actions">
        <button type="button" class="contact-link-button" disabled={busy} onClick={pick}>
          {busy ? 'Saving photo…' : shown ? 'Change photo' : 'Add photo'}
        </button>
        {shown && (
          <button type="button" class="contact-link-button" disabled={busy} onClick={() => void picker.remove().catch(() => undefined)}>
            Remove photo
          </button>
        )}
      </div>
      <input
        ref={input}
        type="file"
        class="photo-picker-input"
        aria-label="Profile photo"
        accept="image/jpeg,image/png,image/webp"
        tabIndex={-1}
        onChange={(event) => {
          const element = event.currentTarget;
          const file = element.files?.[0];
          if (file) void picker.choose(file).finally(() => (element.value = ''));
        }}
      />
      {picker.error.value && (
        <div class="contact-error photo-picker-error" role="alert">
          <span>{picker.error.value}</span>
          {picker.pending.value.kind !== 'none' && (
            <>
              <button type="button" class="contact-link-button" onClick={() => void picker.retry().catch(() => undefined)}>
                Retry photo
              </button>
              <button type="button" class="contact-link-button" onClick={() => picker.discard()}>
                Discard photo change
              </button>
            </>
          )}
        </div>
      )}
    </div>
  );
}
