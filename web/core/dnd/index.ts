// The drag-and-drop engine: draggables declare a record id, containers name a
// registered target definition, and the engine does the rest.

export type {
  DragSource, DropContext, DropPosition, DropStep, MoveToOffer, PickUpAnswer, PickUpHook, ResizeHandler, TargetDefinition,
} from './types';
export { declareDraggable, useDraggable } from './declare';
export { addPickUpHook } from './hooks';
export { registerTargets, targetsById } from './targets';
export { announce } from './announce';
export { openMoveTo, moveToItems, moveToTitle } from './moveTo';
export { cancelDrag, draggedIds, dragPhase } from './engine';
export { kindOf } from './records';
export { defaultLocate, rowsOf, type Line } from './locate';
