// Note text: the Markdown dialect, the editor with its drafts, history and note tools.
export * from './markdown';
export { TextEditor, ReadView, type TextEditorProps } from './editor/TextEditor';
export { NoteTextEditor, SAVE_DEBOUNCE_MS, BLUR_GRACE_MS } from './editor/noteTextEditor';
export { noteDrafts, DraftRegistry, type DraftBuffer } from './editor/drafts';
export { noteWindowPorts, type NotePorts } from './editor/ports';
export { formatOpenEditor } from './editor/TextEditor';
export { NoteTools, showsChapters, tickWidth } from './tools/NoteTools';
export { ShortcutGuide, guideRows, CLOSE_GUIDE_EVENT } from './tools/ShortcutGuide';
export { VersionHistory, RESTORED } from './tools/VersionHistory';
export { applyFormat, FORMAT_ENTRIES } from './tools/format';
export { notebookResources, noteRevisions } from './resources';
export { NoteTrail } from './tools/noteTrail';
