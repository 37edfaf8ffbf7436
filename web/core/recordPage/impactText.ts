/** The words of the delete confirmation: what links to a record and what happens to its notes. */
import type { Impact } from '../../data/ops/executorImpact';

const plural = (n: number, one: string, many: string) => `${n} ${n === 1 ? one : many}`;

/** "a, b and c". */
function joinAnd(parts: readonly string[]): string {
  if (parts.length <= 1) return parts.join('');
  return `${parts.slice(0, -1).join(', ')} and ${parts.at(-1)}`;
}

export interface DeleteWording {
  ask: boolean;
  title: string;
  text: string;
  text2: string;
  alt: { label: string; value: 'move' | 'archive' };
}

/**
 * The confirmation for deleting `title`. `pages` are the titles of pages that mention or link to it beyond the
 * impact lists; `folder` is the bound folder's path and its parent's path when it has one.
 */
export function deleteWording(
  title: string,
  type: string,
  impact: Impact,
  pages: readonly string[],
  folder?: { path: string; parent?: string },
): DeleteWording {
  const counts: string[] = [];
  if (impact.todos.length) counts.push(plural(impact.todos.length, 'todo', 'todos'));
  if (impact.projects.length) counts.push(plural(impact.projects.length, 'project', 'projects'));
  if (impact.people.length) counts.push(plural(impact.people.length, 'person', 'people'));
  const parts: string[] = [];
  if (counts.length) parts.push(`Linked to ${joinAnd(counts)}.`);
  if (pages.length) {
    const shown = pages.slice(0, 3).join(', ') + (pages.length > 3 ? ', …' : '');
    parts.push(
      pages.length === 1
        ? `1 page links here (${shown}); its link turns into broken links.`
        : `${pages.length} pages link here (${shown}); their links turn into broken links.`,
    );
  }
  const notes = folder ? impact.notes : 0;
  const text2 = notes > 0 && folder ? `Delete keeps its ${plural(notes, 'note', 'notes')} in ${folder.path}; the folder becomes a normal folder.` : '';
  const alt: DeleteWording['alt'] =
    notes > 0 && folder?.parent
      ? { label: `${notes === 1 ? 'Move note' : 'Move notes'} to ${folder.parent}`, value: 'move' }
      : { label: 'Archive instead', value: 'archive' };
  const listed = impact.todos.length + impact.projects.length + impact.people.length + impact.linked.length;
  return {
    ask: listed > 0 || notes > 0 || type === 'place' || type === 'project' || pages.length > 0,
    title: `Delete ${title}?`,
    text: parts.join(' '),
    text2,
    alt,
  };
}
