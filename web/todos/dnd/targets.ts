// The todo drop targets: list groups (`todos.group`), board columns
// (`todos.column`) and the entries of the views column (`todos.nav`).

import { compareText } from '../../data/clock';
import { appState } from '../../data/state/app';
import type { ProjectRec, WorkspaceState } from '../../data/types';
import { defaultLocate, rowsOf, type DropPosition, type MoveToOffer, type TargetDefinition } from '../../core/dnd';
import { navDropKey, parseDropKey, type DropKey } from './dropKeys';
import { dropRefusal, dropSteps, hoverLabel, resultText } from './dropRules';

export const NAV_REFUSAL = 'Drop on a project, Today or Anytime';
const REFUSED: DropKey = { kind: 'none', group: '' };

type KeyOf = (position: DropPosition, today: string) => DropKey | undefined;

/** A definition whose rules all follow from the drop key its position names. */
function todoTarget(
  id: string, keyOf: KeyOf, refusal: (key: DropKey | undefined) => string | undefined,
  extra: Pick<TargetDefinition, 'locate' | 'targets'>, dayText?: (key: DropKey) => string | undefined,
): TargetDefinition {
  const today = () => appState.today.peek();
  return {
    id,
    accepts: ['todo'],
    ...extra,
    can: (ids, position, state) => {
      const key = keyOf(position, today());
      return refusal(key) ?? dropRefusal(ids, key ?? REFUSED, position, state);
    },
    label: (ids, position, state) => {
      const key = keyOf(position, today());
      return key ? hoverLabel(ids, key, state, today(), dayText?.(key)) : '';
    },
    ops: (ids, position, context) => {
      const key = keyOf(position, context.today);
      return key ? dropSteps(ids, key, position, context.state, context.now) : [];
    },
    done: (count, position, context) => {
      const key = keyOf(position, context.today);
      return key ? resultText(count, key, context.state, context.today) : '';
    },
  };
}

const byKey: KeyOf = (position) => parseDropKey(position.key);

/** Projects that can take todos: active ones first, then paused, each by title; done ones left out. */
export function openProjects(state: WorkspaceState): ProjectRec[] {
  const order = (rec: ProjectRec) => (rec.status === 'Active' ? 0 : 1);
  return [...state.recs.values()]
    .filter((rec): rec is ProjectRec => rec.type === 'project' && !rec.archived && (rec as ProjectRec).status !== 'Done')
    .sort((a, b) => order(a) - order(b) || compareText(a.title ?? a.slug, b.title ?? b.slug));
}

function projectOffers(state: WorkspaceState): MoveToOffer[] {
  return [
    { position: { key: 'project:' }, label: 'No project', group: 'Projects' },
    ...openProjects(state).map((rec) => ({ position: { key: `project:${rec.id}` }, label: rec.title ?? rec.slug, group: 'Projects' })),
  ];
}

/** List groups: a group that only reorders refuses rows dragged in from another group. */
export const groupTarget = todoTarget('todos.group', byKey, () => undefined, {
  locate: (container, x, y, ids) => {
    const position = defaultLocate(container, x, y, ids);
    if (!position?.key.startsWith('keep:')) return position;
    const own = new Set(rowsOf(container).map((row) => row.dataset.dndId));
    return ids.every((id) => own.has(id)) ? position : { ...position, key: `none:${position.key.slice(5)}` };
  },
  targets: (_ids, state) => projectOffers(state),
});

const STATUS_OFFERS: readonly MoveToOffer[] = [
  { position: { key: 'status:todo' }, label: 'To do', group: 'Status' },
  { position: { key: 'status:doing' }, label: 'Doing', group: 'Status' },
  { position: { key: 'status:waiting' }, label: 'Waiting', group: 'Status' },
  { position: { key: 'done' }, label: 'Done', group: 'Status' },
];

/** Board columns: Done takes its drops without a place among the cards. */
export const columnTarget = todoTarget('todos.column', byKey, () => undefined, {
  locate: (container, x, y, ids) => (container.dataset.dndKey === 'done' ? { key: 'done' } : defaultLocate(container, x, y, ids)),
  targets: () => [...STATUS_OFFERS],
});

/** The views column: its entries carry view keys and take drops without a place. */
export const navTarget = todoTarget(
  'todos.nav',
  (position, today) => navDropKey(position.key, today),
  (key) => (key ? undefined : NAV_REFUSAL),
  {
    locate: (container) => (container.dataset.dndKey === undefined ? undefined : { key: container.dataset.dndKey }),
    targets: () => [
      { position: { key: 'anytime' }, label: 'No date', group: 'When' },
      { position: { key: 'today' }, label: 'Today', group: 'When' },
    ],
  },
  (key) => (key.kind === 'day' ? 'Today' : undefined),
);

export const TODO_TARGETS: readonly TargetDefinition[] = [groupTarget, columnTarget, navTarget];
export const TODO_TARGET_IDS: readonly string[] = TODO_TARGETS.map((target) => target.id);
