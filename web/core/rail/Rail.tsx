/** The tool rail: tools in the user's order, arranged by menu, keys and drag. */
import { signal } from '@preact/signals';
import { useEffect, useRef } from 'preact/hooks';
import type { VaultSession } from '../../vault';
import { pageTheme } from '../theme';
import { IS_APPLE } from '../keys/combo';
import { contextMenuKey } from '../keys/dispatcher';
import { openMenu } from '../overlays/menu';
import { Icon } from '../ui/Icon';
import { useTooltip } from '../ui/tooltip';
import { pref, setPref } from '../workspace/data';
import {
  announce, choosePanel, focusTargets, paletteOpener, focusMode, newContact, showSettings, sidebarPanel, sidebarVisible, toggleSidebar,
} from '../workspace/store';
import { areaOf, DEFAULT_RAIL, moveTo, moveWithin, otherArea, readRailOrder, type Area, type RailId, type RailOrder } from './order';
import { railDrag, startRailDrag } from './railDrag';
import { TodosRailEntry } from '../../todos/RailEntry';
import { CalendarRailEntry } from '../../calendar/RailEntry';

export interface RailTool {
  id: RailId;
  label: string;
  icon: string;
  size?: number;
  hint?: string;
  keys?: string;
  pressed?: boolean;
  expanded?: boolean;
  disabled?: boolean;
  run: () => void;
}

export const railOrder = signal<RailOrder>(DEFAULT_RAIL);

export function loadRailOrder(): void {
  railOrder.value = readRailOrder(pref('notes.rail'));
}

function store(order: RailOrder, tool: RailTool): void {
  railOrder.value = order;
  setPref('notes.rail', order);
  announce(`${tool.label} moved to the ${areaOf(order, tool.id)} area`);
  focusTargets.request(`rail:${tool.id}`);
}

/** The accessible form of a shortcut ("Control+Shift+E"; Meta for ⌘ on Apple systems). */
const modKeys = (rest: string) => `${IS_APPLE ? 'Meta' : 'Control'}+${rest}`;

export function railTools(vault: VaultSession | undefined): RailTool[] {
  const panel = (id: 'files' | 'recent' | 'bookmarks') => sidebarVisible.value && sidebarPanel.value === id;
  const dark = pageTheme.theme.value === 'dark';
  const busy = vault?.busy.value ?? false;
  const prot = vault?.protected.value ?? false;
  return [
    { id: 'new-tab', label: 'New contact', icon: 'plus', size: 22, hint: 'New contact · Ctrl/⌘ N', keys: modKeys('N'), run: newContact },
    ...(paletteOpener.value
      ? [{ id: 'search' as const, label: 'Search contacts and commands', icon: 'search', hint: 'Search contacts and commands · Ctrl/⌘ K', keys: modKeys('K'), run: paletteOpener.value }]
      : []),
    { id: 'recent', label: 'Recent contacts', icon: 'history', keys: modKeys('Shift+R'), pressed: panel('recent'), expanded: panel('recent'), run: () => choosePanel('recent') },
    { id: 'bookmarks', label: 'Show bookmarks', icon: 'bookmark', hint: 'Bookmarks', keys: modKeys('Shift+B'), pressed: panel('bookmarks'), expanded: panel('bookmarks'), run: () => choosePanel('bookmarks') },
    {
      id: 'files',
      label: 'Contact folders',
      icon: 'folder',
      hint: panel('files') ? 'Hide contact folders' : 'Show contact folders',
      keys: modKeys('Shift+E'),
      pressed: panel('files'),
      expanded: panel('files'),
      run: () => choosePanel('files'),
    },
    {
      id: 'theme',
      label: 'Switch colour theme',
      icon: dark ? 'sun' : 'moon',
      hint: dark ? 'Use light theme' : 'Use dark theme',
      pressed: dark,
      run: () => pageTheme.toggle(),
    },
    { id: 'settings', label: 'Settings', icon: 'cog', keys: modKeys(','), disabled: busy, run: () => void showSettings() },
    {
      id: 'lock',
      label: 'Lock',
      icon: 'lock',
      hint: prot ? 'Lock · Ctrl/⌘ Shift L' : 'Set up password protection and lock',
      keys: prot ? modKeys('Shift+L') : undefined,
      disabled: busy || !vault,
      run: () => void vault?.lockOrProtect(),
    },
  ];
}

function ToolButton({ tool, order, exists }: { tool: RailTool; order: RailOrder; exists: (id: RailId) => boolean }) {
  const ref = useTooltip<HTMLButtonElement>(tool.hint ?? tool.label);
  useEffect(() => {
    const register = focusTargets.ref(`rail:${tool.id}`);
    register(ref.current);
    return () => register(null);
  }, [tool.id]);
  const arrange = (next: RailOrder | undefined) => next && store(next, tool);
  const menu = (at: { x: number; y: number }) => {
    if (tool.id === 'lock') return;
    const area = areaOf(order, tool.id);
    const up = moveWithin(order, tool.id, -1, exists);
    const down = moveWithin(order, tool.id, 1, exists);
    openMenu(
      at,
      [
        { group: 'Arrange rail' },
        { id: 'up', label: 'Move up', kbd: 'alt+shift+arrowup', disabled: !up, hint: up ? undefined : 'Already first.', run: () => arrange(up) },
        { id: 'down', label: 'Move down', kbd: 'alt+shift+arrowdown', disabled: !down, hint: down ? undefined : 'Already last.', run: () => arrange(down) },
        {
          id: 'area',
          label: area === 'top' ? 'Move to bottom area' : 'Move to top area',
          run: () => arrange(moveTo(order, tool.id, otherArea(area))),
        },
        { separator: true },
        { id: 'reset', label: 'Reset rail order', run: () => arrange(readRailOrder(undefined)) },
      ],
      { label: 'Arrange rail' },
    );
  };
  const onKey = (event: KeyboardEvent) => {
    if (tool.id !== 'lock' && contextMenuKey(event)) return;
    if (!event.altKey || !event.shiftKey || tool.id === 'lock') return;
    const area = areaOf(order, tool.id);
    if (event.key === 'ArrowUp' || event.key === 'ArrowDown') {
      event.preventDefault();
      arrange(moveWithin(order, tool.id, event.key === 'ArrowUp' ? -1 : 1, exists));
    } else if (event.key === 'ArrowLeft' || event.key === 'ArrowRight') {
      event.preventDefault();
      arrange(moveTo(order, tool.id, otherArea(area)));
    }
  };
  return (
    <button
      ref={ref}
      type="button"
      class={`rail-tool${tool.pressed ? ' pressed' : ''}${railDrag.value?.id === tool.id ? ' dragging' : ''}`}
      data-rail-tool={tool.id}
      aria-label={tool.label}
      aria-pressed={tool.pressed === undefined ? undefined : tool.pressed}
      aria-expanded={tool.expanded}
      aria-controls={tool.expanded !== undefined ? 'notes-folders' : undefined}
      aria-keyshortcuts={tool.keys}
      disabled={tool.disabled}
      onClick={tool.run}
      onKeyDown={onKey}
      onContextMenu={(e) => {
        e.preventDefault();
        menu({ x: e.clientX, y: e.clientY });
      }}
      onPointerDown={(e) => tool.id !== 'lock' && startRailDrag(e, tool, (area, index) => arrange(moveTo(order, tool.id, area, index)))}
    >
      <Icon name={tool.icon} size={tool.size ?? 16} />
    </button>
  );
}

function AreaGroup({ area, label, tools, order }: { area: Area; label: string; tools: Map<RailId, RailTool>; order: RailOrder }) {
  const exists = (id: RailId) => tools.has(id);
  const ids = order[area].filter((id) => id !== 'lock' && tools.has(id));
  const drag = railDrag.value;
  return (
    <div class={`rail-area rail-${area}${drag?.area === area ? ' drop-target' : ''}`} role="group" aria-label={label} data-rail-area={area}>
      {ids.map((id) => (
        <ToolButton key={id} tool={tools.get(id)!} order={order} exists={exists} />
      ))}
    </div>
  );
}

export function Rail({ vault }: { vault: VaultSession | undefined }) {
  const tools = new Map(railTools(vault).map((t) => [t.id, t]));
  const order = railOrder.value;
  const hidden = focusMode.value;
  const toggle = useTooltip<HTMLButtonElement>(hidden ? 'Exit focus mode' : 'Toggle navigation sidebar · Ctrl/⌘ \\');
  const nav = useRef<HTMLElement>(null);
  const lock = tools.get('lock')!;
  const drag = railDrag.value;
  return (
    <nav ref={nav} class="rail" aria-label="Application tools" hidden={hidden} inert={hidden} aria-hidden={hidden ? 'true' : undefined}>
      <button
        ref={toggle}
        type="button"
        class={`rail-tool${sidebarVisible.value ? ' pressed' : ''}`}
        aria-label="Toggle navigation sidebar"
        aria-controls="notes-folders"
        aria-expanded={sidebarVisible.value}
        onClick={toggleSidebar}
      >
        <Icon name="sidebar" />
      </button>
      <TodosRailEntry />
      <CalendarRailEntry />
      <AreaGroup area="top" label="Top rail tools" tools={tools} order={order} />
      <span class="rail-spacer" />
      <AreaGroup area="bottom" label="Bottom rail tools" tools={tools} order={order} />
      <div class="rail-lock">
        <ToolButton tool={lock} order={order} exists={(id) => tools.has(id)} />
      </div>
      {drag?.line && <div class="rail-drop-line" style={{ top: `${drag.line}px` }} aria-hidden="true" />}
      {drag?.ghost && (
        <div class="rail-ghost" style={{ left: `${drag.ghost.x}px`, top: `${drag.ghost.y}px` }} aria-hidden="true">
          <Icon name={tools.get(drag.id as RailId)?.icon ?? 'note'} />
        </div>
      )}
    </nav>
  );
}
