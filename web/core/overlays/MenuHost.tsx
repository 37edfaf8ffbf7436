/** The context menu: keyboard-first, filtered by its search field when it has one. */
import { useEffect, useLayoutEffect, useRef, useState } from 'preact/hooks';
import { normalise } from '../../data/model/text';
import { displayKeys } from '../keys/combo';
import { Icon } from '../ui/Icon';
import { phone } from '../workspace/layout';
import { actionable, closeMenu, filterMenu, menu, type MenuItem, type OpenMenu } from './menu';
import { followFloating, placeFloating } from './place';

function OpenMenuView({ open }: { open: OpenMenu }) {
  const box = useRef<HTMLDivElement>(null);
  const search = useRef<HTMLInputElement>(null);
  const [text, setText] = useState('');
  const [checks, setChecks] = useState(() => new Map<MenuItem, boolean>());
  const items = filterMenu(open.items, normalise(text), normalise);
  const active = items.filter(actionable);
  const [highlight, setHighlight] = useState(0);
  const current = active[Math.min(highlight, active.length - 1)];
  const onPhone = phone.value;

  useLayoutEffect(() => {
    const el = box.current;
    if (!el || onPhone) return;
    return followFloating(el, () => {
      const rect = open.anchor?.getBoundingClientRect();
      const place = placeFloating(
        rect,
        { width: el.offsetWidth, height: el.scrollHeight },
        { width: innerWidth, height: innerHeight },
        { x: open.x, y: open.y },
      );
      el.style.left = `${place.x}px`;
      el.style.top = `${place.y}px`;
      el.style.maxHeight = `${place.maxHeight}px`;
    });
  }, [open, onPhone]);

  useEffect(() => {
    requestAnimationFrame(() => (search.current ?? box.current)?.focus());
  }, [open]);

  useEffect(() => {
    document.getElementById(`zumo-menu-item-${items.indexOf(current!)}`)?.scrollIntoView?.({ block: 'nearest' });
  }, [current]);

  // A press outside the menu and its anchor closes it.
  useEffect(() => {
    if (onPhone) return;
    const onDown = (event: PointerEvent) => {
      const target = event.target as Node;
      if (box.current?.contains(target) || open.anchor?.contains(target)) return;
      closeMenu(false);
    };
    document.addEventListener('pointerdown', onDown, true);
    return () => document.removeEventListener('pointerdown', onDown, true);
  }, [open, onPhone]);

  const activate = (item: MenuItem, byEnter: boolean) => {
    if (!item.run || item.disabled || item.separator) return;
    if (item.keep) {
      setChecks(new Map(checks).set(item, !(checks.get(item) ?? item.checked ?? false)));
      item.run();
      if (byEnter) closeMenu();
      return;
    }
    closeMenu();
    item.run();
  };

  const onKey = (event: KeyboardEvent) => {
    const inSearch = event.target === search.current;
    const move = (to: number) => {
      event.preventDefault();
      if (active.length) setHighlight((to + active.length) % active.length);
    };
    const at = current ? active.indexOf(current) : 0;
    switch (event.key) {
      case 'ArrowDown':
        return move(at + 1);
      case 'ArrowUp':
        return move(at - 1);
      case 'Home':
        if (!inSearch) move(0);
        return;
      case 'End':
        if (!inSearch) move(active.length - 1);
        return;
      case 'Enter':
        event.preventDefault();
        if (current) activate(current, true);
        return;
      case ' ':
        if (inSearch) return;
        event.preventDefault();
        if (current) activate(current, false);
        return;
      case 'Escape':
        event.preventDefault();
        event.stopPropagation();
        closeMenu();
        return;
      case 'Tab':
        event.preventDefault();
        closeMenu();
        return;
      case 'Backspace':
        if (inSearch && text === '' && open.back) {
          event.preventDefault();
          closeMenu(false);
          open.back();
        }
        return;
    }
  };

  const activeId = current ? `zumo-menu-item-${items.indexOf(current)}` : undefined;
  const list = (
    <div
      ref={box}
      class={onPhone ? 'menu menu-sheet' : 'menu'}
      role="menu"
      aria-label={open.label ?? 'Actions'}
      aria-activedescendant={open.search ? undefined : activeId}
      tabIndex={-1}
      style={open.minWidth ? { minWidth: `${open.minWidth}px` } : undefined}
      onKeyDown={onKey}
    >
      {open.search !== undefined && (
        <input
          ref={search}
          class="menu-search"
          type="text"
          placeholder={open.search}
          aria-label={open.search}
          aria-activedescendant={activeId}
          value={text}
          onInput={(e) => {
            setText((e.currentTarget as HTMLInputElement).value);
            setHighlight(0);
          }}
        />
      )}
      {items.map((item, index) => {
        if (item.separator) return <div key={index} class="menu-separator" role="separator" />;
        if (item.group !== undefined && !item.run) {
          return (
            <div key={index} class="menu-group" role="presentation">
              {item.group}
            </div>
          );
        }
        const checked = checks.get(item) ?? item.checked;
        const isActive = item === current;
        return (
          <div
            key={index}
            id={`zumo-menu-item-${index}`}
            class={`menu-item${isActive ? ' active' : ''}${item.danger ? ' danger' : ''}`}
            role={checked !== undefined ? 'menuitemcheckbox' : 'menuitem'}
            aria-checked={checked === undefined ? undefined : checked ? 'true' : 'false'}
            aria-disabled={item.disabled ? 'true' : undefined}
            data-cmd={item.id}
            onPointerEnter={() => {
              if (actionable(item)) setHighlight(active.indexOf(item));
            }}
            onClick={() => activate(item, false)}
          >
            <span class="menu-check" aria-hidden="true">
              {checked ? <Icon name="check" size={14} /> : item.color ? <span class="swatch" style={{ background: item.color }} /> : item.icon ? <Icon name={item.icon} size={14} /> : null}
            </span>
            <span class="menu-label">{item.label}</span>
            {item.kbd ? (
              <span class="menu-kbd">{displayKeys(item.kbd).map((cap) => <kbd key={cap}>{cap}</kbd>)}</span>
            ) : item.hint ? (
              <span class="menu-hint">{item.hint}</span>
            ) : null}
          </div>
        );
      })}
      {open.search !== undefined && active.length === 0 && <div class="menu-empty">No match.</div>}
    </div>
  );
  return onPhone ? (
    <div class="bottom-sheet-layer">
      <button type="button" class="sheet-backdrop" aria-label="Close" onClick={() => closeMenu()} />
      {list}
    </div>
  ) : (
    list
  );
}

export default function MenuHost() {
  const open = menu.value;
  return open ? <OpenMenuView key={open.seq} open={open} /> : null;
}
