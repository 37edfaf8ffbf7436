// @vitest-environment happy-dom
import { render } from 'preact';
import { describe, expect, it, vi } from 'vitest';
import { parseBlocks } from '../markdown/blocks';
import { renderBlocks } from '../markdown/render';
import { ReadView } from './TextEditor';
import { FIRST_LINES, NEXT_LINES } from './readSlices';

// Frames are timers in happy-dom; a loaded machine may need a while for all of them.
const FRAMES = { timeout: 10_000 };

const LONG = Array.from({ length: 400 }, (_, n) => `## Part ${n}\n\n- [ ] task ${n}\n- item\n`).join('\n');

function whole(text: string): string {
  const root = document.createElement('div');
  render(<>{renderBlocks(parseBlocks(text), { onToggleTask: () => undefined })}</>, root);
  return root.innerHTML;
}

function mount(text: string, hideLeadingHeading = false) {
  const root = document.createElement('div');
  const onToggle = () => undefined;
  const show = (t: string) =>
    render(<ReadView text={t} label="Notes" placeholder="Write something…" hideLeadingHeading={hideLeadingHeading} onEdit={() => undefined} onToggle={onToggle} />, root);
  show(text);
  return { root, show, view: () => root.querySelector('[role="region"]')! };
}

describe('read view of a long note', { timeout: 30_000 }, () => {
  it('shows the start at once and the whole note, as the renderer builds it, a few frames later', async () => {
    expect(LONG.split('\n').length).toBeGreaterThan(FIRST_LINES + 2 * NEXT_LINES);
    const { view } = mount(LONG);
    expect(view().querySelectorAll('h2').length).toBeLessThan(40);
    expect(view().querySelector('#h-part-0')).not.toBeNull();
    await vi.waitFor(() => expect(view().querySelector('#h-part-399')).not.toBeNull(), FRAMES);
    expect(view().innerHTML).toBe(whole(LONG));
  });

  it('shows a changed text at once as far as the page already reached', async () => {
    const { view, show } = mount(LONG);
    await vi.waitFor(() => expect(view().querySelector('#h-part-399')).not.toBeNull(), FRAMES);
    const toggled = LONG.replace('- [ ] task 399', '- [x] task 399');
    show(toggled);
    expect(view().innerHTML).toBe(whole(toggled));
  });

  it('hides a leading level-1 heading that comes after more blank lines than the first slice reads', async () => {
    const text = '\n'.repeat(FIRST_LINES + 5) + '# Title\n\nbody';
    const { view } = mount(text, true);
    await vi.waitFor(() => expect(view().querySelector('p')?.textContent).toBe('body'), FRAMES);
    expect(view().querySelector('h1')).toBeNull();
  });
});
