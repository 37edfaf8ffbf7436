// vCard exchange: reading with review, duplicates among contacts, writing.

export { readVCards, type CardEntry, type ParsedCard, type Problem, type ReadResult } from './reader';
export { prepareImport, MAX_IMPORT_BYTES, MAX_IMPORT_CARDS, type PreparedImport, type ReviewRow } from './prepare';
export { writeVCards, VCARD_FILE_NAME, VCARD_TYPE } from './writer';
export { findDuplicates, type DuplicatePair } from './duplicates';
export { vcardFileText } from './fileText';
