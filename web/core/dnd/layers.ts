// The engine's own layers: the ghost that follows the pointer and the
// insertion line. Plain elements moved by transform, so a pointer move costs
// no render of the page.

import './dnd.css';
import type { Line } from './locate';

export interface GhostLook {
  title: string;
  /** "<n> todos" when several are dragged. */
  count?: string;
  /** A card ghost keeps the element's width. */
  width?: number;
}

export class Ghost {
  readonly element: HTMLDivElement;
  private readonly tag: HTMLSpanElement;
  private tagText = '';

  constructor(look: GhostLook) {
    const ghost = document.createElement('div');
    ghost.className = look.count ? 'dnd-ghost several' : 'dnd-ghost';
    ghost.dataset.dndLayer = 'ghost';
    ghost.setAttribute('aria-hidden', 'true');
    if (look.width) ghost.style.width = `${look.width}px`;
    const circle = document.createElement('span');
    circle.className = 'dnd-ghost-circle';
    const text = document.createElement('span');
    text.className = 'dnd-ghost-title';
    text.textContent = look.title;
    ghost.append(circle, text);
    if (look.count) {
      const badge = document.createElement('span');
      badge.className = 'dnd-ghost-count';
      badge.textContent = look.count;
      ghost.append(badge);
    }
    this.tag = document.createElement('span');
    this.tag.className = 'dnd-ghost-tag';
    this.tag.hidden = true;
    ghost.append(this.tag);
    document.body.append(ghost);
    this.element = ghost;
  }

  moveTo(x: number, y: number): void {
    this.element.style.transform = `translate3d(${Math.round(x)}px, ${Math.round(y)}px, 0)`;
  }

  /** The hover label; a refusal reason carries "⊘ " before it. */
  label(text: string, refused: boolean): void {
    const next = text ? (refused ? `⊘ ${text}` : text) : '';
    if (next === this.tagText) return;
    this.tagText = next;
    this.tag.textContent = next;
    this.tag.hidden = !next;
    this.element.classList.toggle('refused', refused);
  }

  /** Flies to the point and then goes away. */
  flyBack(x: number, y: number, ms: number): Promise<void> {
    if (ms <= 0) {
      this.remove();
      return Promise.resolve();
    }
    this.element.style.transition = `transform ${ms}ms ease, opacity ${ms}ms ease`;
    this.element.classList.add('returning');
    this.moveTo(x, y);
    return new Promise((resolve) => setTimeout(() => (this.remove(), resolve()), ms));
  }

  rect(): DOMRect {
    return this.element.getBoundingClientRect();
  }

  remove(): void {
    this.element.remove();
  }
}

export class InsertionLine {
  private element: HTMLDivElement | undefined;

  show(line: Line): void {
    if (!this.element) {
      this.element = document.createElement('div');
      this.element.className = 'dnd-line';
      this.element.dataset.dndLayer = 'line';
      this.element.setAttribute('aria-hidden', 'true');
      document.body.append(this.element);
    }
    const inset = line.inset ? 24 : 0;
    this.element.style.width = `${Math.max(0, line.width - inset)}px`;
    this.element.style.transform = `translate3d(${Math.round(line.x + inset)}px, ${Math.round(line.y - 1)}px, 0)`;
    this.element.hidden = false;
  }

  hide(): void {
    if (this.element) this.element.hidden = true;
  }

  remove(): void {
    this.element?.remove();
    this.element = undefined;
  }
}
