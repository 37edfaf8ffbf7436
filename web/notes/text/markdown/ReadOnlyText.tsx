/** A note text rendered for reading only: no live task boxes, no offers to create missing link targets. */
import { useMemo } from 'preact/hooks';
import { parseBlocks } from './blocks';
import { renderBlocks } from './render';

const READ_ONLY = { readOnly: true } as const;

export function ReadOnlyText({ text, label, class: className }: { text: string; label: string; class?: string }) {
  const blocks = useMemo(() => parseBlocks(text), [text]);
  return (
    <div class={className ? `note-read note-read-only ${className}` : 'note-read note-read-only'} role="region" aria-label={label}>
      {renderBlocks(blocks, READ_ONLY)}
    </div>
  );
}
