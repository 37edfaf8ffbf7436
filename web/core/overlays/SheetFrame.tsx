/** The common layout of sheets: header, scrolling body, footer with the primary action. */
import type { ComponentChildren } from 'preact';
import { useRef } from 'preact/hooks';
import { Icon } from '../ui/Icon';
import { openMenu, type MenuItem } from './menu';
import { phone } from '../workspace/layout';

export interface FrameAction {
  label: string;
  run: () => void;
  disabled?: boolean;
  busy?: boolean;
}

export interface SheetFrameProps {
  icon?: string;
  title: string;
  onRename?: (title: string) => void;
  menuItems?: MenuItem[];
  meta?: ComponentChildren;
  primary?: FrameAction;
  secondary?: FrameAction;
  extra?: ComponentChildren;
  onClose: () => void;
  children?: ComponentChildren;
}

export function SheetFrame(props: SheetFrameProps) {
  const more = useRef<HTMLButtonElement>(null);
  const { primary } = props;
  const runPrimary = () => {
    if (primary && !primary.disabled && !primary.busy) primary.run();
  };
  const onKey = (event: KeyboardEvent) => {
    if (event.key === 'Enter' && (event.ctrlKey || event.metaKey)) {
      event.preventDefault();
      runPrimary();
    }
  };
  const title = props.onRename ? (
    <>
      {/* Names the sheet's dialog; the field itself is the editable title. */}
      <span id="sheet-title" class="visually-hidden">
        {props.title}
      </span>
      <input
        class="sheet-title-input"
        aria-label="Title"
        value={props.title}
        onChange={(e) => props.onRename!((e.currentTarget as HTMLInputElement).value)}
      />
    </>
  ) : (
    <h2 class="sheet-title" id="sheet-title">
      {props.title}
    </h2>
  );
  const primaryButton = primary && (
    <button type="button" class="button primary" disabled={primary.disabled || primary.busy} onClick={runPrimary}>
      {primary.label}
    </button>
  );
  return (
    <div class="frame" onKeyDown={onKey}>
      {phone.value ? (
        <header class="sheet-header phone">
          <span class="sheet-handle" aria-hidden="true" />
          <button type="button" class="button ghost" onClick={props.onClose}>
            Cancel
          </button>
          {title}
          {primaryButton}
        </header>
      ) : (
        <header class="sheet-header">
          {props.icon && <Icon name={props.icon} />}
          {title}
          {props.menuItems && props.menuItems.length > 0 && (
            <button
              type="button"
              ref={more}
              class="icon-button"
              aria-label="More"
              onClick={() => more.current && openMenu(more.current, props.menuItems!)}
            >
              <Icon name="more" />
            </button>
          )}
          <button type="button" class="icon-button" aria-label="Close" onClick={props.onClose}>
            <Icon name="close" />
          </button>
        </header>
      )}
      <div class="sheet-body" data-scroll-key="sheet">
        {props.meta && <p class="sheet-meta">{props.meta}</p>}
        {props.children}
      </div>
      {!phone.value && (primary || props.secondary || props.extra) && (
        <footer class="sheet-footer">
          {props.secondary && (
            <button type="button" class="button" disabled={props.secondary.disabled} onClick={props.secondary.run}>
              {props.secondary.label}
            </button>
          )}
          {props.extra}
          <span class="spacer" />
          {primaryButton}
        </footer>
      )}
    </div>
  );
}
