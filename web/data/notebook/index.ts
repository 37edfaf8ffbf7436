export * from './attachments';
export * from './bookmarks';
export * from './check';
export { utf8Length } from './common';
export * from './history';
export * from './templates';
export * from './views';
