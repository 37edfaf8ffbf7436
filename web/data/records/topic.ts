// Wiki pages, written by the wiki agent and read-only for the user.

import { commonRule, pageTitle } from './common';
import { anyText, list, oneOf, recordId, shape, type Rule } from './validate';

export const TOPIC_KINDS = ['topic', 'analysis', 'source', 'overview', 'index', 'log'] as const;

const topicFields = shape({
  required: { folder: recordId, sources: list(recordId) },
  optional: { kind: oneOf(TOPIC_KINDS), tags: list(anyText) },
});

export const topicRules: Rule[] = [commonRule(pageTitle), topicFields];
