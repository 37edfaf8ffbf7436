// Text normalisation and slugs: the keys by which titles, aliases, handles
// and link targets are compared.

// Letters that Unicode decomposition leaves whole.
const FOLD: Readonly<Record<string, string>> = { đ: 'd', Đ: 'd', ł: 'l', Ł: 'l', ß: 'ss', ø: 'o', Ø: 'o' };

const ASCII = /^[\x00-\x7f]*$/;

/**
 * Accents removed, đ→d, ł→l, ß→ss, ø→o, lower case; white space is left as
 * it is, for searches where a typed space counts.
 */
export function foldLetters(text: string): string {
  // Plain ASCII has nothing to decompose or fold.
  if (ASCII.test(text)) return text.toLowerCase();
  return text
    .normalize('NFD')
    .replace(/[\u0300-\u036f]/g, '')
    .replace(/[đĐłŁßøØ]/g, (c) => FOLD[c] ?? c)
    .toLowerCase();
}

/** Accents removed, đ→d, ł→l, ß→ss, ø→o, lower case, white space collapsed and trimmed. */
export function normalise(text: string): string {
  return foldLetters(text).replace(/\s+/g, ' ').trim();
}

/** The slug of a text without the "untitled" fallback; may be empty. */
export function slugPart(text: string, max = 60): string {
  return normalise(text)
    .replace(/&/g, ' ')
    .replace(/[^a-z0-9]+/g, '-')
    .replace(/^-+|-+$/g, '')
    .slice(0, max)
    .replace(/-+$/, '');
}

/** A URL-safe slug of at most `max` characters; "untitled" when nothing is left. */
export function slugify(text: string, max = 60): string {
  return slugPart(text, max) || 'untitled';
}

/** The first white-space separated word of a text, or the empty text. */
export function firstWord(text: string): string {
  return text.trim().split(/\s+/)[0] ?? '';
}
