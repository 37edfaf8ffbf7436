// Typed values and quick-add sentences.
export { parseDay, parseMonth, parseTime, weekendDay, nextWeekDay } from './day';
export { parseAmount, formatAmount, formatNumber, type AmountFormat } from './amount';
export { parseDuration } from './duration';
export { quickDirectory, type QuickDirectory } from './directory';
export {
  parseQuick, acceptSuggestion, unparse,
  type QuickParse, type QuickChip, type QuickChipKind, type QuickReminder, type QuickSuggestion,
} from './quick';
