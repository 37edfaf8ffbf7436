// Project pages, tagged with #tag and coloured with a label colour.

import { commonRule, pageTitle } from './common';
import { LABEL_COLORS, tag } from './place';
import { anyText, integer, oneOf, recordId, shape, type Rule } from './validate';

export const PROJECT_STATUSES = ['Active', 'Paused', 'Done'] as const;

const projectFields = shape({
  required: { folder: recordId, tag, status: oneOf(PROJECT_STATUSES) },
  optional: { client: recordId, repo: anyText, rate: integer(), color: oneOf(LABEL_COLORS) },
});

export const projectRules: Rule[] = [commonRule(pageTitle), projectFields];
