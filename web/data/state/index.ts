export { activityFor, EDIT_MERGE_MS, MAX_ACTIVITY, mergeActivity } from './activity';
export { appState, refreshNow, resetAppState, setState, startNowRefresh, type AppState, type BackendStatus } from './app';
export { checkDocument, MAX_BODY_LENGTH, MAX_RECORDS } from './check';
export { DocumentError } from './errors';
export { convertVersion1, loadDocument, normaliseNotesRoot } from './load';
export { cleanPrefs, PREF_DEFAULTS, readPref } from './prefs';
export { ME_ID, newDocument, NOTES_INBOX_ID, PEOPLE_FOLDER_ID } from './seed';
export { SharedMap } from './shared-map';
export { applyChanges, buildState, emptyState, stateOf, toDocument, type DocumentRest } from './workspace';
