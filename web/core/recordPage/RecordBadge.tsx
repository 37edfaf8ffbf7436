/** The small mark before a record's name: initials for a person, a colour square for a place, else the kind's icon. */
import { recordKind } from '../../data/model/kinds';
import type { Rec } from '../../data/types';
import { Icon } from '../ui/Icon';

export function initialsOf(title: string): string {
  const words = title.trim().split(/\s+/).filter((w) => /\p{L}|\p{N}/u.test(w));
  const letters = words.length > 1 ? [words[0]!, words.at(-1)!] : words.slice(0, 1);
  return letters.map((w) => [...w][0]!.toUpperCase()).join('') || '?';
}

export function RecordBadge({ record, size = 14 }: { record: Rec | undefined; size?: number }) {
  if (!record) return null;
  if (record.type === 'person') {
    return (
      <span class="badge-initials" style={{ width: `${size + 4}px`, height: `${size + 4}px` }} aria-hidden="true">
        {initialsOf(record.title ?? '')}
      </span>
    );
  }
  if (record.type === 'place') return <span class={`badge-colour colour-${record.color}`} style={{ width: `${size}px`, height: `${size}px` }} aria-hidden="true" />;
  return <Icon name={recordKind(record.type)?.icon ?? 'note'} size={size} />;
}
