// The stored bookmark list as views read it (absent reads as empty).

import { computed } from '@preact/signals';
import type { Bookmark } from '../../data/notebook/bookmarks';
import { notebookResources } from '../text/resources';

export const bookmarkList = computed<readonly Bookmark[]>(() => notebookResources.value.bookmarks ?? []);
