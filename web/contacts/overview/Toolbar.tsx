// The overview's toolbar: search box, filter and sort menus, and New contact.

import { useState } from 'preact/hooks';
import { closeMenu, menu, openMenu } from '../../core/overlays/menu';
import { Icon } from '../../core/ui/Icon';
import { SORTS } from '../listing';
import { effectiveFilter, overviewFilters } from '../touch/overviewFilter';
import type { OverviewModel } from './overviewModel';

interface MenuButtonProps<T extends string> {
  label: string;
  options: readonly { id: T; label: string }[];
  current: T;
  choose(id: T): void;
}

function MenuButton<T extends string>({ label, options, current, choose }: MenuButtonProps<T>) {
  const [open, setOpen] = useState(false);
  const shown = options.find((option) => option.id === current)?.label ?? '';
  return (
    <button
      type="button"
      class="contact-tool-button"
      aria-label={label}
      aria-haspopup="menu"
      aria-expanded={open}
      onClick={(event) => {
        const anchor = event.currentTarget;
        setOpen(true);
        openMenu(
          anchor,
          options.map((option) => ({
            id: option.id,
            label: option.label,
            checked: option.id === current,
            run: () => {
              choose(option.id);
              closeMenu();
            },
          })),
          { label },
        );
        // The menu store holds one menu at a time; the button reports expanded until it closes.
        followMenu(() => setOpen(false));
      }}
    >
      <span>{shown}</span>
      <svg class="icon" width="14" height="14" viewBox="0 0 24 24" aria-hidden="true">
        <path d="M6 9l6 6 6-6" />
      </svg>
    </button>
  );
}

function followMenu(closed: () => void): void {
  const opened = menu.peek();
  const stop = menu.subscribe((current) => {
    if (current === opened) return;
    closed();
    queueMicrotask(() => stop());
  });
}

export interface ToolbarProps {
  model: OverviewModel;
  searchRef: (el: HTMLInputElement | null) => void;
  onNew(): void;
  /** The "Import vCard" control, first in the toolbar. */
  importControl?: preact.ComponentChildren;
}

export function Toolbar({ model, searchRef, onNew, importControl }: ToolbarProps) {
  return (
    <div class="contact-toolbar">
      {importControl}
      <div class="contact-search">
        <Icon name="search" />
        <input
          ref={searchRef}
          type="search"
          aria-label="Search contacts"
          placeholder="Search contacts…"
          value={model.query.value}
          onInput={(event) => (model.query.value = event.currentTarget.value)}
        />
      </div>
      <MenuButton label="Filter contacts" options={overviewFilters()} current={effectiveFilter(model.filter.value)} choose={(id) => (model.filter.value = id)} />
      <MenuButton label="Sort contacts" options={SORTS} current={model.sort.value} choose={(id) => (model.sort.value = id)} />
      <button type="button" class="contact-primary contact-new" aria-label="New contact" onClick={onNew} title="New contact · Ctrl+N">
        <Icon name="plus" />
        <span>New contact</span>
      </button>
    </div>
  );
}
