// The data layer's public API: other modules and tests import from here.
export type * from './types';
export { memo } from './memo';
export { execute, executeNested, runStep, type ExecuteOptions } from './ops/executor';
export { definition, catalogue } from './ops/catalogue';
export { impactOf, type Impact } from './ops/executorImpact';
export { OpError, isOpError, NOTHING, defineOp } from './ops/types';
export type {
  Args, OpErrorCode, Toast, OpOutcome, OpResult, OpEnv, ReadContext, OpContext, OpDef, AnyOpDef, OpMode, OpRole,
} from './ops/types';
export {
  parseDay, parseMonth, parseTime, parseDuration, parseAmount, formatAmount, formatNumber,
  parseQuick, acceptSuggestion, unparse, quickDirectory, weekendDay, nextWeekDay,
} from './parse';
export type {
  AmountFormat, QuickParse, QuickChip, QuickChipKind, QuickReminder, QuickSuggestion, QuickDirectory,
} from './parse';
