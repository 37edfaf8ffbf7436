// The data layer's public API: other modules and tests import from here.
export type * from './types';
export { memo } from './memo';
