// The data layer's public API: other modules and tests import from here.
export type * from './types';
export { memo } from './memo';
export { EDITION } from './model/edition';
export {
  ID_PATTERN, OPID_ALPHABET, OPID_PATTERN, isRecordId, typeOfId, idRest, newOpId, encodeOpId, setOpIdSource,
  type OpIdSource,
} from './model/ids';
export { normalise, slugify, slugPart, firstWord } from './model/text';
export { blobHash, fnv1a32 } from './model/hash';
export { deepEqual } from './model/equal';
export {
  uniqueSlug, handleBase, tagBase, uniqueHandle, uniqueTag, projectColor, colorOfProject, PROJECT_COLORS,
} from './model/slugs';
export {
  recordKinds, recordKind, isPageType, isStoredPageType, PAGE_TYPES,
  type RecordKind, type FieldDef, type FieldKind,
} from './model/kinds';
export { RELATIONS, relationsFrom, type RelationDef } from './model/relations';
export { todoView, eventView, noteView, displayStatus, todoViews, eventViews, noteViews } from './model/views';
export {
  get, resolve, recordsOfType, itemsWithFacet, bodyTitle, bodySlug, noteBySlug, children, folderPath,
  folderPathTitles, homeFolder, folderByRole, recordsWithReminders,
} from './model/workspace';
export { title, shortName, route } from './model/naming';
export { inbound, lookup, resolveRef, type InboundEntry, type LookupIndexes } from './model/links';
export { deletability } from './model/deletability';
export { isPage, isPageOrNote } from './model/pages';
export { checkRecord, recordError, isKnownType } from './records/index';
export { hasFacet, kindOfItem, firstFacet, hasOutsideTime, FACETS, DEFAULT_CALENDAR } from './records/item';
export { canonicalRole, roleOf, roleMessage, isValidFolderOrder, FOLDER_ROLES } from './records/folder';
export { LABEL_COLORS, PLACE_KINDS, TAG_PATTERN, placeDefaults } from './records/place';
export { HANDLE_PATTERN } from './records/contact-fields';
export { isBirthday } from './records/person';
export { SETTINGS_ID, settingsDefaults } from './records/settings';
export {
  checkNoteProperties, DETAILS_PROPERTY_ID, DETAILS_PROPERTY_NAME, INTERACTION_PREFIX,
} from './records/properties';
export {
  readInteractions, parseInteraction, interactionProperty, compareInteractions, InteractionError, MAX_INTERACTIONS,
} from './records/interactions';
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
export {
  newDocument, checkDocument, loadDocument, convertVersion1, normaliseNotesRoot, DocumentError,
  buildState, applyChanges, emptyState, stateOf, toDocument, SharedMap, EtagMap, mergeActivity, activityFor,
  appState, setState, resetAppState, cleanPrefs, readPref, PREF_DEFAULTS,
  ME_ID, NOTES_INBOX_ID, PEOPLE_FOLDER_ID, MAX_ACTIVITY, MAX_RECORDS, MAX_BODY_LENGTH,
  type AppState, type BackendStatus, type DocumentRest,
} from './state';
export { checkNotebook, emptyNotebook, readNotebook, type Notebook } from './notebook/check';
export {
  checkDetails, parseDetails, readDetails, emptyDetails, detailsJson, detailsProperty, detailsPropertyOf,
  DETAIL_FIELDS, type DetailField, type DetailsResult,
} from './contact/details';
export {
  workspace, setWorkspaceUi, dispatch, dispatchMany, undo, redo, flush, Workspace, SaveTracker, LocalBackend, UndoStack,
  JOURNAL_SIZE, UNDO_GONE, soloAccess, dataRules,
} from './pipeline';
export type {
  WorkspaceUi, WorkspaceToast, DispatchOptions, FlushStep, SubmitOutcome, ReloadEvent, NotebookUpdater, VaultAccess,
  VaultPort, WorkspaceDriver,
} from './pipeline';
export { contactsFingerprint, mergeFingerprint } from './ops/contactsImport';
export { applyNotebookCall, updateNotebook, templateName, type NotebookCall } from './ops/notebook';
export { headingIds, unavailableHint } from './ops/notebookBookmarks';
export {
  renameCheck, deleteCheck, folderMoveCheck, nameCheck, pageMoveCheck, childrenInCustomOrder, memberFolder,
  type RuleResult,
} from './ops/folderRules';
export { isReservedProperty } from './ops/noteProperties';
export { keyBetween, isValidRank, rankOf, compareTodos, firstRank } from './ops/ranks';
export {
  dueMoment, effectiveMoment, isDue, isActive, followReminder, reminderLabel, todoReminderMoment, type Follow,
} from './ops/reminderRules';
export { folderDeletePlan, uniqueDir, type FolderDeletePlan } from './ops/folders';
export { todoWhen, addedText, statusText, STATUS_LABELS } from './ops/todoShared';
export { eventRange } from './ops/events';
export { durationText, shortTodoName, cut48 } from './ops/texts';
