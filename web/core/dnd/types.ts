// The drag-and-drop engine's vocabulary: what a draggable declares, what a
// drop target definition answers, and what a drop runs.

import type { Day, WorkspaceState } from '../../data/types';
import type { Line } from './locate';

/** Where a drop lands: the container's drop key and the neighbours in its list. */
export interface DropPosition {
  key: string;
  /** The id of the row the drop lands before. */
  before?: string;
  /** The id of the row the drop lands after. */
  after?: string;
  /** The container's other rows in their order, when the drop was located among them. */
  order?: readonly string[];
}

/** One operation call a drop runs. */
export interface DropStep {
  op: string;
  args: Record<string, unknown>;
}

/** What a target's `ops` and `done` are given. */
export interface DropContext {
  state: WorkspaceState;
  today: Day;
  /** The current moment (YYYY-MM-DDTHH:MM:SS). */
  now: string;
  newId: () => string;
}

/** A position offered by the keyboard "Move to…" menu. */
export interface MoveToOffer {
  position: DropPosition;
  label: string;
  group: string;
}

/** Handed the pointer while a pick-up hook's resize drag is live. */
export interface ResizeHandler {
  move(x: number, y: number): void;
  drop(x: number, y: number): void;
  cancel(): void;
}

/** What a pick-up hook answers: refuse the pick-up, or take it over as a resize. */
export type PickUpAnswer = { refuse: true } | { resize: ResizeHandler; meta?: Record<string, unknown> } | undefined;

export type PickUpHook = (element: HTMLElement, event: PointerEvent, source: DragSource) => PickUpAnswer;

/** Declared on an element that can be dragged. */
export interface DragSource {
  /** The record id the element shows. */
  id: string;
  /** The ids to drag along (a selection); used when it contains `id`. */
  group?: () => readonly string[];
  /** The drag starts, but every drop is refused with this reason. */
  readOnly?: string;
  /** Whether a finger may start the drag (when the device allows touch dragging). */
  touch?: boolean;
  /** The ghost is a card: it keeps the grab offset and the element's width. */
  card?: boolean;
  /** Run by a touch long press released without moving. */
  longPress?: (at: { x: number; y: number }) => void;
}

/** A drop target, registered once; containers name it in `data-dnd-target`. */
export interface TargetDefinition {
  id: string;
  /** Record kinds taken: `todo` (items with a task facet) or record types. */
  accepts: readonly string[];
  /** Where the dragged ids would land; default: the container's key, among its rows by vertical midpoints. */
  locate?: (container: HTMLElement, x: number, y: number, ids: readonly string[]) => DropPosition | undefined;
  /** A refusal reason, or undefined when the drop is allowed. */
  can?: (ids: readonly string[], position: DropPosition, state: WorkspaceState) => string | undefined;
  /** Where the insertion line goes, for a target whose drops land somewhere other than between rows; none hides it. */
  line?: (container: HTMLElement, position: DropPosition, ids: readonly string[], state: WorkspaceState) => Line | undefined;
  /** The text on the ghost while hovering. */
  label: (ids: readonly string[], position: DropPosition, state: WorkspaceState) => string;
  targets?: (ids: readonly string[], state: WorkspaceState) => MoveToOffer[];
  ops: (ids: readonly string[], position: DropPosition, context: DropContext) => DropStep[];
  /** The result text; empty for none. */
  done: (count: number, position: DropPosition, context: DropContext) => string;
  settled?: (ids: readonly string[], position: DropPosition, ghost: DOMRect | undefined) => void;
}
