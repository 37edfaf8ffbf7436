// The fields the todos page filters by.

import type { TodoView } from '../../data/types';
import type { FilterField } from './language';

const PLACE = /^place:/;

export const TODO_FIELDS: readonly FilterField<TodoView>[] = [
  {
    key: 'status',
    label: 'Status',
    kind: 'select',
    value: (t) => (t.done ? 'done' : t.status),
    options: [
      { value: 'todo', label: 'To do' },
      { value: 'doing', label: 'Doing' },
      { value: 'waiting', label: 'Waiting' },
      { value: 'done', label: 'Done' },
    ],
  },
  { key: 'project', label: 'Project', kind: 'ref', value: (t) => t.project, refTypes: ['project'] },
  { key: 'place', label: 'Place', kind: 'ref', value: (t) => (t.context && PLACE.test(t.context) ? t.context : undefined), refTypes: ['place'] },
  { key: 'day', label: 'When', kind: 'date', value: (t) => t.day },
  { key: 'deadline', label: 'Deadline', kind: 'date', value: (t) => t.deadline },
  { key: 'person', label: 'Rovivi', kind: 'ref', value: (t) => t.rovivi, refTypes: ['person'] },
  { key: 'reminder', label: 'Has reminder', kind: 'bool', value: (t) => t.reminder !== undefined },
  { key: 'repeat', label: 'Repeats', kind: 'bool', value: (t) => t.repeat !== undefined },
  { key: 'created', label: 'Created', kind: 'date', value: (t) => t.created },
  { key: 'done', label: 'Done date', kind: 'date', value: (t) => t.done ?? undefined },
];

export const todoTitle = (t: TodoView) => t.text;
