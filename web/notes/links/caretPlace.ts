// Where the completion list floats: at the caret of a text area, measured with
// a hidden mirror of the area, and kept inside the viewport.

/** Styles that decide where text wraps and how tall its lines are. */
const MIRRORED = [
  'direction', 'boxSizing', 'width', 'height', 'overflowX', 'overflowY',
  'borderTopWidth', 'borderRightWidth', 'borderBottomWidth', 'borderLeftWidth', 'borderStyle',
  'paddingTop', 'paddingRight', 'paddingBottom', 'paddingLeft',
  'fontStyle', 'fontVariant', 'fontWeight', 'fontStretch', 'fontSize', 'fontSizeAdjust', 'lineHeight', 'fontFamily',
  'textAlign', 'textTransform', 'textIndent', 'textDecoration', 'letterSpacing', 'wordSpacing', 'tabSize',
] as const;

export interface CaretBox {
  left: number;
  top: number;
  height: number;
}

/** The caret's box at `position`, in viewport pixels. */
export function caretBox(area: HTMLTextAreaElement, position: number): CaretBox {
  const style = getComputedStyle(area);
  const mirror = document.createElement('div');
  for (const name of MIRRORED) mirror.style[name] = style[name];
  Object.assign(mirror.style, { position: 'absolute', top: '0', left: '-9999px', visibility: 'hidden', whiteSpace: 'pre-wrap', overflowWrap: 'break-word' });
  mirror.textContent = area.value.slice(0, position);
  // The marker carries the rest of the text, so the caret's line wraps as it does in the area.
  const marker = document.createElement('span');
  marker.textContent = area.value.slice(position) || '.';
  mirror.append(marker);
  document.body.append(mirror);
  const lineHeight = parseFloat(style.lineHeight) || parseFloat(style.fontSize) * 1.2 || 16;
  const top = marker.offsetTop + (parseFloat(style.borderTopWidth) || 0) - area.scrollTop;
  const left = marker.offsetLeft + (parseFloat(style.borderLeftWidth) || 0) - area.scrollLeft;
  mirror.remove();
  const frame = area.getBoundingClientRect();
  return { left: frame.left + left, top: frame.top + top, height: lineHeight };
}

export interface Size {
  width: number;
  height: number;
}

const MARGIN = 8;
const GAP = 4;

/** The list's top-left corner: under the caret's line, above it when there is no room below, never outside the viewport. */
export function placeList(caret: CaretBox, list: Size, viewport: Size): { left: number; top: number } {
  const below = caret.top + caret.height + GAP;
  const above = caret.top - GAP - list.height;
  const top =
    below + list.height <= viewport.height - MARGIN ? below : above >= MARGIN ? above : Math.max(MARGIN, viewport.height - MARGIN - list.height);
  const left = Math.max(MARGIN, Math.min(caret.left, viewport.width - MARGIN - list.width));
  return { left, top };
}
