/** One pane's tab strip: the tabs, New tab, the details toggle and the pane's actions. */
import { useComputed } from '@preact/signals';
import { useLayoutEffect, useRef, useState } from 'preact/hooks';
import { contextMenuKey } from '../keys/dispatcher';
import { router } from '../router';
import { Icon } from '../ui/Icon';
import { useTooltip } from '../ui/tooltip';
import { dragRegionDown } from './desktop';
import { narrow } from './layout';
import { closePaneAt, closeTab, detailsOpen, focusTargets, newTab, reorder, selectTab, tabLabel, tabs } from './store';
import { openNoteMenu, openPaneMenu, openTabMenu, windowBound } from './tabMenus';
import { pressTab } from './tabDrag';
import { groups, isEmptyTab } from './tabs';
import { TAB_GAP, tabWidth } from './tabWidth';

const LIST_LABELS = ['Note tabs', 'Second pane tabs', 'Third pane tabs'];
const ORDINALS = ['First', 'Second', 'Third'];

function IconButton(props: {
  label: string;
  icon: string;
  kbd?: string;
  onClick: (e: MouseEvent) => void;
  pressed?: boolean;
  expanded?: boolean;
  disabled?: boolean;
  id?: string;
}) {
  const ref = useTooltip<HTMLButtonElement>(props.label, props.kbd);
  return (
    <button
      ref={ref}
      id={props.id}
      type="button"
      class="icon-button"
      aria-label={props.label}
      aria-pressed={props.pressed === undefined ? undefined : props.pressed}
      aria-expanded={props.expanded}
      disabled={props.disabled}
      onClick={props.onClick}
    >
      <Icon name={props.icon} />
    </button>
  );
}

function Tab({ id, pane, selected, pinned, index, count, width }: { id: string; pane: number; selected: boolean; pinned: boolean; index: number; count: number; width: number }) {
  // Its own computed: the tab follows a rename without the whole strip drawing again.
  const label = useComputed(() => tabLabel(id)).value;
  const onKey = (event: KeyboardEvent) => {
    if (contextMenuKey(event)) return;
    const strip = (event.currentTarget as HTMLElement).parentElement;
    const siblings = strip ? [...strip.querySelectorAll<HTMLElement>('[role=tab]')] : [];
    const at = siblings.indexOf(event.currentTarget as HTMLElement);
    if (event.altKey && event.shiftKey && (event.key === 'ArrowLeft' || event.key === 'ArrowRight')) {
      event.preventDefault();
      void reorder(id, index + (event.key === 'ArrowLeft' ? -1 : 1));
      return;
    }
    if (event.altKey || event.ctrlKey || event.metaKey) return;
    const focusAt = (i: number) => siblings[(i + siblings.length) % siblings.length]?.focus();
    if (event.key === 'ArrowRight') {
      event.preventDefault();
      focusAt(at + 1);
    } else if (event.key === 'ArrowLeft') {
      event.preventDefault();
      focusAt(at - 1);
    } else if (event.key === 'Home') {
      event.preventDefault();
      focusAt(0);
    } else if (event.key === 'End') {
      event.preventDefault();
      focusAt(siblings.length - 1);
    } else if (event.key === 'Enter' || event.key === ' ') {
      event.preventDefault();
      void selectTab(pane, id);
    } else if (event.key === 'Delete') {
      event.preventDefault();
      void closeTab(id);
    }
  };
  return (
    <div
      ref={focusTargets.ref(`tab:${id}`)}
      role="tab"
      class={`tab${selected ? ' selected' : ''}${pinned ? ' pinned' : ''}${isEmptyTab(id) ? ' empty' : ''}`}
      data-tab-id={id}
      aria-selected={selected ? 'true' : 'false'}
      aria-busy={windowBound.value.has(id) ? 'true' : undefined}
      aria-setsize={count}
      aria-posinset={index + 1}
      tabIndex={selected ? 0 : -1}
      title={label}
      style={{ width: `${width}px` }}
      onClick={() => void selectTab(pane, id)}
      onAuxClick={(e) => {
        if (e.button === 1 && !pinned) void closeTab(id);
      }}
      onPointerDown={(e) => pressTab(e, id, pane, label)}
      onContextMenu={(e) => {
        e.preventDefault();
        openTabMenu({ x: e.clientX, y: e.clientY }, pane, id);
      }}
      onKeyDown={onKey}
    >
      <span class="tab-title">{label}</span>
      {pinned ? (
        <span class="tab-pin" aria-label="Pinned" role="img">
          <Icon name="pin" size={12} />
        </span>
      ) : (
        <button
          type="button"
          class="tab-close"
          tabIndex={-1}
          aria-label={`Close ${label}`}
          onClick={(e) => {
            e.stopPropagation();
            void closeTab(id);
          }}
        >
          <Icon name="close" size={12} />
        </button>
      )}
    </div>
  );
}

export function TabStrip({ pane, last }: { pane: number; last: boolean }) {
  const model = tabs.value;
  const group = groups(model)[pane] ?? { ids: [], active: undefined };
  const list = useRef<HTMLDivElement>(null);
  const strip = useRef<HTMLDivElement>(null);
  const actions = useRef<HTMLButtonElement>(null);
  const noteActions = useRef<HTMLButtonElement>(null);
  const [available, setAvailable] = useState(600);
  // While closing tabs with the mouse the width stays fixed, so the next close button stays under the pointer.
  const [frozen, setFrozen] = useState<number | undefined>(undefined);

  // The strip's inner width minus its buttons; the list itself only takes what its tabs need,
  // so the rest of the strip stays free to move the window.
  useLayoutEffect(() => {
    const el = strip.current;
    if (!el || typeof ResizeObserver !== 'function') return;
    const measure = () => {
      const buttons = (el.querySelector<HTMLElement>('.strip-buttons')?.offsetWidth ?? 0) + (el.querySelector<HTMLElement>('.page-nav')?.offsetWidth ?? 0);
      const style = getComputedStyle(el);
      const padding = parseFloat(style.paddingLeft) + parseFloat(style.paddingRight);
      setAvailable(Math.max(28, el.clientWidth - padding - buttons - 8));
    };
    const observer = new ResizeObserver(measure);
    observer.observe(el);
    measure();
    return () => observer.disconnect();
  }, []);

  useLayoutEffect(() => {
    const el = list.current?.querySelector<HTMLElement>('[aria-selected="true"]');
    el?.scrollIntoView?.({ block: 'nearest', inline: 'nearest' });
  }, [group.active, available]);

  const width = frozen ?? tabWidth(group.ids.length, available);
  const controls = last && (!detailsOpen.value || narrow.value);
  return (
    <div
      ref={strip}
      class="tab-strip"
      role="group"
      aria-label="Tabs and pane controls"
      data-tab-strip={pane + 1}
      data-window-controls={controls ? '' : undefined}
      onMouseDown={dragRegionDown}
      onPointerLeave={() => setFrozen(undefined)}
    >
      {pane === 0 && (
        // The page's own history buttons; in the desktop host's wide layout the title bar has its own.
        <div class="page-nav">
          <IconButton label="Back" icon="back" disabled={!router.canBack.value} onClick={() => router.back()} />
          <IconButton label="Forward" icon="forward" disabled={!router.canForward.value} onClick={() => router.forward()} />
        </div>
      )}
      <div
        ref={list}
        class="tab-list"
        role="tablist"
        aria-label={LIST_LABELS[pane]}
        style={{ gap: `${TAB_GAP}px` }}
        onWheel={(e) => {
          if (Math.abs(e.deltaY) > Math.abs(e.deltaX) && list.current) list.current.scrollLeft += Math.sign(e.deltaY) * Math.max(width, Math.abs(e.deltaY));
        }}
        onClickCapture={(e) => {
          if ((e.target as Element).closest('.tab-close')) setFrozen(width);
        }}
      >
        {group.ids.map((id, index) => (
          <Tab
            key={id}
            id={id}
            pane={pane}
            index={index}
            count={group.ids.length}
            width={width}
            selected={id === group.active}
            pinned={model.pinned.includes(id)}
          />
        ))}
      </div>
      <span class="strip-drag" aria-hidden="true" />
      <div class="strip-buttons">
        <IconButton label="New tab" icon="plus" kbd="mod+t" onClick={() => void newTab(pane)} />
        {pane === 0 && (
          <IconButton
            label="Toggle note details"
            icon="details"
            kbd="mod+alt+backslash"
            pressed={detailsOpen.value}
            onClick={() => (detailsOpen.value = !detailsOpen.peek())}
          />
        )}
        {pane === 0 && model.pane1Note && !model.override1 && (
          <button
            ref={noteActions}
            type="button"
            class="icon-button"
            aria-label="Contact actions"
            aria-haspopup="menu"
            onClick={() => noteActions.current && openNoteMenu(noteActions.current, model.pane1Note!)}
          >
            <Icon name="note" />
          </button>
        )}
        <button
          ref={actions}
          type="button"
          class="icon-button"
          aria-label={`${ORDINALS[pane]} pane actions`}
          aria-haspopup="menu"
          onClick={() => actions.current && openPaneMenu(actions.current, pane)}
        >
          <Icon name="more" />
        </button>
        {pane > 0 && <IconButton label={`Close ${ORDINALS[pane]!.toLowerCase()} pane`} icon="close" onClick={() => void closePaneAt(pane)} />}
      </div>
    </div>
  );
}
