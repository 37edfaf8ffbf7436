// The note text's own Markdown: tokens, rendering, plain text and tasks.
export type * from './types';
export { parseBlocks, headingSlug, MAX_TEXT, CUT_NOTICE } from './blocks';
export { parseInline, inlineText, linkKind } from './inline';
export { plainText, plainOfBlocks, chaptersOf, countText, type Chapter } from './plain';
export { toggleTask } from './tasks';
export { renderBlocks, type RenderOptions } from './render';
export { ReadOnlyText } from './ReadOnlyText';
