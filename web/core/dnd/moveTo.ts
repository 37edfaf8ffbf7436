// The keyboard way to drag: "Move to…", a searchable menu of the positions
// the targets offer, refused ones disabled with their reason.

import { recordKind } from '../../data/model/kinds';
import { kindOfItem } from '../../data/records/item';
import type { WorkspaceState } from '../../data/types';
import { openMenu, type MenuItem } from '../overlays/menu';
import { shortText } from '../overlays/toasts';
import { announce } from './announce';
import { runDrop } from './drop';
import { env } from './env';
import { highlightDropped } from './markers';
import { acceptsAll, kindOf, whatIsDragged } from './records';
import { targetsById } from './targets';
import type { DropPosition, TargetDefinition } from './types';

const KIND_PLURALS: Readonly<Record<string, string>> = { todo: 'todos', event: 'events', note: 'notes' };

function pluralOf(kind: string): string {
  return KIND_PLURALS[kind] ?? recordKind(kind)?.plural.toLowerCase() ?? `${kind}s`;
}

/** "Move <title> to…" for one record, else "Move <n> <kind> to…". */
export function moveToTitle(ids: readonly string[], state: WorkspaceState): string {
  if (ids.length === 1) return `Move ${shortText(whatIsDragged(ids, state), 32)} to…`;
  const kinds = new Set(ids.map((id) => {
    const rec = state.recs.get(id);
    if (!rec) return 'item';
    return kindOf(rec) === 'todo' ? 'todo' : kindOfItem(rec);
  }));
  const kind = kinds.size === 1 ? pluralOf([...kinds][0]!) : 'items';
  return `Move ${ids.length} ${kind} to…`;
}

async function choose(definition: TargetDefinition, ids: readonly string[], position: DropPosition, label: string): Promise<void> {
  // The workspace may have changed while the menu was open.
  const refusal = definition.can?.(ids, position, env.state());
  if (refusal !== undefined) {
    env.refuse(refusal);
    return;
  }
  const outcome = await runDrop(definition, ids, position, label);
  if (outcome.kind !== 'done') return;
  highlightDropped(ids, env.flashMs() + env.moveMs());
  announce(outcome.text || label);
  definition.settled?.(ids, position, undefined);
}

/** The menu's rows: each target's positions under their group labels. */
export function moveToItems(ids: readonly string[], targetIds: readonly string[], state: WorkspaceState): MenuItem[] {
  const items: MenuItem[] = [];
  for (const definition of targetsById(targetIds)) {
    if (!definition.targets || !acceptsAll(definition, ids, state)) continue;
    let group: string | undefined;
    for (const offer of definition.targets(ids, state)) {
      if (offer.group !== group) {
        group = offer.group;
        items.push({ group });
      }
      const refusal = definition.can?.(ids, offer.position, state);
      const item: MenuItem = {
        id: `${definition.id}:${offer.position.key}`,
        label: offer.label,
        run: () => void choose(definition, ids, offer.position, offer.label),
      };
      if (refusal !== undefined) Object.assign(item, { disabled: true, hint: refusal });
      items.push(item);
    }
  }
  if (items.length > 0) return items;
  return [{ id: 'nothing', label: 'No match.', hint: 'Nothing to move to', disabled: true, run: () => undefined }];
}

/** Opens "Move to…" for the records, offering the positions of the given targets. */
export function openMoveTo(ids: readonly string[], targetIds: readonly string[], at?: HTMLElement | { x: number; y: number }): void {
  if (ids.length === 0) return;
  const state = env.state();
  const focused = document.activeElement;
  // Opened from another menu, the focus may sit in a menu that is going away.
  const usable = focused instanceof HTMLElement && focused !== document.body && focused.isConnected && !focused.closest('[role="menu"]');
  const anchor = at ?? (usable ? focused : { x: innerWidth / 2 - 120, y: innerHeight / 3 });
  openMenu(anchor, moveToItems(ids, targetIds, state), { label: moveToTitle(ids, state), search: 'Search' });
}
