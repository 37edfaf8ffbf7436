export { searchRecords, type SearchOptions, type SearchResult } from './searchRecords';
export { searchEntries, wordsOf, type SearchEntry } from './entries';
export { commandScore } from './commands';
export { recordOrder, frecencyOf, TYPE_RANKS } from './order';
export { fuzzyMatch, type Why } from './score';
