import { batch, signal, type ReadonlySignal } from '@preact/signals';

/** What a click or key handler needs from a DOM event; lets tests pass plain objects. */
export interface SelectionInput {
  ctrlKey: boolean;
  metaKey: boolean;
  shiftKey: boolean;
  altKey?: boolean;
  key?: string;
  preventDefault(): void;
  stopPropagation(): void;
}

/**
 * Multi-selection over a visible, ordered list with an anchor for ranges.
 * Shared by the contact overview and the notes lists.
 */
export class SelectionModel {
  private readonly visibleIds = signal<readonly string[]>([]);
  private readonly selectedIds = signal<readonly string[]>([]);
  private anchorId: string | null = null;

  /** Called for Alt+Enter: focus the first enabled button of the selection bar. */
  constructor(private readonly focusBar: () => void = () => {}) {}

  get visible(): ReadonlySignal<readonly string[]> {
    return this.visibleIds;
  }

  get selected(): ReadonlySignal<readonly string[]> {
    return this.selectedIds;
  }

  get anchor(): string | null {
    return this.anchorId;
  }

  isSelected(id: string): boolean {
    return this.selectedIds.value.includes(id);
  }

  setVisible(ids: readonly string[]): void {
    const visible = new Set(ids);
    batch(() => {
      this.visibleIds.value = ids;
      const kept = this.selectedIds.value.filter((id) => visible.has(id));
      if (kept.length !== this.selectedIds.value.length) this.selectedIds.value = kept;
    });
    if (this.anchorId !== null && !visible.has(this.anchorId)) this.anchorId = null;
  }

  clear(): void {
    this.anchorId = null;
    if (this.selectedIds.value.length) this.selectedIds.value = [];
  }

  toggle(id: string, on = !this.isSelected(id)): void {
    if (!this.visibleIds.value.includes(id)) return;
    this.anchorId = id;
    const others = this.selectedIds.value.filter((selected) => selected !== id);
    this.selectedIds.value = on ? this.inVisibleOrder([...others, id]) : others;
  }

  range(id: string, additive = false): void {
    const visible = this.visibleIds.value;
    const to = visible.indexOf(id);
    if (to < 0) return;
    if (this.anchorId === null || !visible.includes(this.anchorId)) this.anchorId = id;
    const from = visible.indexOf(this.anchorId);
    const span = visible.slice(Math.min(from, to), Math.max(from, to) + 1);
    this.selectedIds.value = additive ? this.inVisibleOrder([...this.selectedIds.value, ...span]) : span;
  }

  selectAll(): void {
    const visible = this.visibleIds.value;
    this.anchorId = visible[0] ?? null;
    this.selectedIds.value = [...visible];
  }

  /** Ctrl/⌘/Shift clicks select; a plain click is left to the caller. Returns whether it was handled. */
  click(event: SelectionInput, id: string): boolean {
    const mod = event.ctrlKey || event.metaKey;
    if (!mod && !event.shiftKey) return false;
    stop(event);
    if (event.shiftKey) this.range(id, mod);
    else this.toggle(id);
    return true;
  }

  /** Selection keys on a list item (or on the list when id is null). Returns whether it was handled. */
  key(event: SelectionInput, id: string | null): boolean {
    const mod = event.ctrlKey || event.metaKey;
    const hasSelection = this.selectedIds.value.length > 0;
    if (event.key === 'Escape' && hasSelection) {
      this.clear();
    } else if (mod && !event.altKey && event.key?.toLowerCase() === 'a') {
      this.selectAll();
    } else if (event.key === ' ' && id !== null) {
      if (event.shiftKey) this.range(id, mod);
      else this.toggle(id);
    } else if (event.key === 'Enter' && event.altKey && hasSelection) {
      this.focusBar();
    } else {
      return false;
    }
    stop(event);
    return true;
  }

  private inVisibleOrder(ids: readonly string[]): string[] {
    const wanted = new Set(ids);
    return this.visibleIds.value.filter((id) => wanted.has(id));
  }
}

function stop(event: SelectionInput): void {
  event.preventDefault();
  event.stopPropagation();
}
