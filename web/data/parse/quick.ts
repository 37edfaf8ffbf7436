// The quick-add sentence: "Call Alex #home fri 17:00 remind 1h" becomes a todo
// titled "Call Alex" in the context #home, next Friday 17:00–17:30, reminded an
// hour before. Words in double quotes are left as plain title words.

import { isDay } from '../clock';
import { normalise } from '../model/text';
import type { Day, Repeat, WorkspaceState } from '../types';
import { parseDay } from './day';
import { type QuickDirectory, quickDirectory } from './directory';
import { parseDurationWords } from './duration';
import { REPEAT_WORDS, WEEKDAYS } from './words';

export type QuickChipKind =
  | 'context' | 'unknown-tag' | 'person' | 'reminder' | 'duration' | 'deadline' | 'repeat' | 'time' | 'day';

/** An absolute reminder at a local date-time (YYYY-MM-DDTHH:MM), or minutes relative to the start. */
export type QuickReminder = { at: string } | { offset: number };

/** A recognised piece of the line: its kind, offsets into the line and raw text. */
export interface QuickChip {
  kind: QuickChipKind;
  start: number;
  end: number;
  raw: string;
  value?: string | number | QuickReminder;
  id?: string;
}

/** A person the line seems to name without an @: "Link @<name>?". */
export interface QuickSuggestion {
  id: string;
  label: string;
  word: string;
  start: number;
  end: number;
  insert: string;
}

/** One parsed quick-add line. */
export interface QuickParse {
  kind: 'todo' | 'note';
  title: string;
  day?: Day;
  time?: string;
  duration?: number;
  reminder?: QuickReminder;
  deadline?: Day;
  repeat?: Repeat;
  context?: string;
  people: string[];
  chips: QuickChip[];
  suggestion?: QuickSuggestion;
}

interface Word {
  text: string;
  lower: string;
  start: number;
  end: number;
  /** Inside double quotes: never taken by a rule. */
  plain: boolean;
  taken: boolean;
}

const TAG = /^#([A-Za-z][A-Za-z0-9-]*)[.,;:!?]?$/;
const MENTION = /^@([A-Za-z0-9][A-Za-z0-9-]*)/;
const CLOCK_COLON = /^(\d{1,2}):(\d{2})$/;
const CLOCK_ANY = /^(\d{1,2})[:.](\d{2})$/;
const PLUS_DAYS = /^\+\d{1,3}[dw]$/;
const DOTTED_ONE_WORD = /^\d{1,2}\.\d{1,2}\.(?:\d{4})?$/;
const DAY_DOT = /^\d{1,2}\.$/;
const MONTH_WORD = /^\d{1,2}\.?$/;
const YEAR = /^\d{4}$/;
const ISO_DAY = /^\d{4}-\d{2}-\d{2}$/;
const NOTE_PREFIX = /^\s*note:\s*/i;
const TRAILING_MARK = /[.,;:!?]$/;

const REMIND_WORDS = new Set(['remind', 'opomni', '⏰']);
const AT_WORDS = new Set(['at', 'ob']);
const BEFORE_WORDS = new Set(['before', 'prej']);
const FOR_WORDS = new Set(['for', 'za']);
const DUE_WORDS = new Set(['due', 'rok']);
const EVERY_WORDS = new Set(['every', 'vsak', 'vsako', 'vsaki']);
const SENTENCE_DAY_WORDS = new Set(['today', 'danes', 'tomorrow', 'jutri']);

function clockOf(match: RegExpExecArray | null): string | undefined {
  if (!match) return undefined;
  const hour = Number(match[1]);
  const minute = Number(match[2]);
  if (hour > 23 || minute > 59) return undefined;
  return `${String(hour).padStart(2, '0')}:${match[2]}`;
}

/** Spans between pairs of double quotes, as [open, close] offsets. */
function quotedSpans(line: string): [number, number][] {
  const spans: [number, number][] = [];
  let open = -1;
  for (let i = 0; i < line.length; i++) {
    if (line[i] !== '"') continue;
    if (open < 0) open = i;
    else {
      spans.push([open, i]);
      open = -1;
    }
  }
  return spans;
}

function splitWords(line: string, from: number): Word[] {
  const spans = quotedSpans(line);
  const words: Word[] = [];
  for (const match of line.slice(from).matchAll(/\S+/g)) {
    const start = from + (match.index ?? 0);
    const end = start + match[0].length;
    words.push({
      text: match[0],
      lower: match[0].toLowerCase(),
      start,
      end,
      plain: spans.some(([open, close]) => start <= close && end > open),
      taken: false,
    });
  }
  return words;
}

class SentenceParser {
  readonly chips: QuickChip[] = [];
  readonly people: string[] = [];
  day?: Day;
  time?: string;
  duration?: number;
  reminderTime?: string;
  reminderOffset?: number;
  reminderChip?: QuickChip;
  deadline?: Day;
  repeat?: Repeat;
  context?: string;

  constructor(
    private readonly line: string,
    private readonly words: Word[],
    private readonly today: Day,
    private readonly directory: QuickDirectory | undefined,
  ) {}

  /** The words from index i on that no quote protects, at most n of them. */
  private free(i: number, n: number): string[] {
    const out: string[] = [];
    for (let k = i; k < i + n && k < this.words.length; k++) {
      const word = this.words[k];
      if (!word || word.plain || word.taken) break;
      out.push(word.lower);
    }
    return out;
  }

  private take(kind: QuickChipKind, first: number, count: number, value?: QuickChip['value'], id?: string): QuickChip | undefined {
    const a = this.words[first];
    const b = this.words[first + count - 1];
    if (!a || !b) return undefined;
    for (let k = first; k < first + count; k++) {
      const word = this.words[k];
      if (word) word.taken = true;
    }
    return this.mark(kind, a.start, b.end, value, id);
  }

  private mark(kind: QuickChipKind, start: number, end: number, value?: QuickChip['value'], id?: string): QuickChip {
    const chip: QuickChip = { kind, start, end, raw: this.line.slice(start, end) };
    if (value !== undefined) chip.value = value;
    if (id !== undefined) chip.id = id;
    this.chips.push(chip);
    return chip;
  }

  /** A day expression of one to three words at index i: the day and how many words it took. */
  private dayExpression(i: number): { day: Day; words: number } | undefined {
    const [a, b, c] = this.free(i, 3);
    if (a === undefined) return undefined;
    let text: string | undefined;
    let words = 1;
    if (SENTENCE_DAY_WORDS.has(a) || WEEKDAYS.has(a) || PLUS_DAYS.test(a) || DOTTED_ONE_WORD.test(a)) {
      text = a;
    } else if (a === 'next' && b === 'week') {
      text = 'next week';
      words = 2;
    } else if (DAY_DOT.test(a) && b !== undefined && MONTH_WORD.test(b)) {
      words = b.endsWith('.') && c !== undefined && YEAR.test(c) ? 3 : 2;
      text = words === 3 ? `${a} ${b} ${c}` : `${a} ${b}`;
    } else if (ISO_DAY.test(a) && isDay(a)) {
      text = a;
    }
    const day = text === undefined ? undefined : parseDay(text, this.today);
    return day === undefined ? undefined : { day, words };
  }

  private durationAt(i: number): { minutes: number; words: number } | undefined {
    return parseDurationWords(this.free(i, 2));
  }

  /** "remind [at] 9:00" or "remind 1h [before]". */
  private reminder(i: number): boolean {
    const next = this.free(i + 1, 2);
    const hasAt = next[0] !== undefined && AT_WORDS.has(next[0]);
    const timeWord = hasAt ? next[1] : next[0];
    const time = timeWord === undefined ? undefined : clockOf(CLOCK_ANY.exec(timeWord));
    if (time !== undefined) {
      this.reminderTime = time;
      this.reminderOffset = undefined;
      this.reminderChip = this.take('reminder', i, hasAt ? 3 : 2);
      return true;
    }
    const duration = this.durationAt(i + 1);
    if (!duration) return false;
    let count = 1 + duration.words;
    const after = this.free(i + count, 1)[0];
    if (after !== undefined && BEFORE_WORDS.has(after)) count += 1;
    this.reminderOffset = -duration.minutes;
    this.reminderTime = undefined;
    this.reminderChip = this.take('reminder', i, count, { offset: -duration.minutes });
    return true;
  }

  private todoWord(i: number, word: Word): void {
    const tag = TAG.exec(word.text);
    if (tag) {
      const name = (tag[1] ?? '').toLowerCase();
      const id = this.directory?.tag(name);
      if (id === undefined) this.mark('unknown-tag', word.start, word.end, name);
      else if (this.context === undefined) {
        this.context = id;
        this.take('context', i, 1, name, id);
      }
      return;
    }
    if (this.mention(word)) return;
    const lower = word.lower;
    if (REMIND_WORDS.has(lower) && this.reminder(i)) return;
    if (FOR_WORDS.has(lower)) {
      const duration = this.durationAt(i + 1);
      if (duration) {
        this.duration = duration.minutes;
        this.take('duration', i, 1 + duration.words, duration.minutes);
        return;
      }
    }
    if (DUE_WORDS.has(lower)) {
      const due = this.dayExpression(i + 1);
      if (due) {
        this.deadline = due.day;
        this.take('deadline', i, 1 + due.words, due.day);
        return;
      }
    }
    if (EVERY_WORDS.has(lower)) {
      const next = this.free(i + 1, 1)[0];
      const repeat = next === undefined ? undefined : REPEAT_WORDS.get(next);
      if (repeat) {
        this.repeat = repeat;
        this.take('repeat', i, 2, repeat);
        return;
      }
    }
    if (this.time === undefined) {
      const time = clockOf(CLOCK_COLON.exec(word.text));
      if (time !== undefined) {
        this.time = time;
        this.take('time', i, 1, time);
        return;
      }
    }
    if (this.day === undefined) {
      const day = this.dayExpression(i);
      if (day) {
        this.day = day.day;
        this.take('day', i, day.words, day.day);
      }
    }
  }

  /** An @-mention of a known person: the person is linked and the word stays in the title. */
  mention(word: Word): boolean {
    const mention = MENTION.exec(word.text);
    if (!mention) return false;
    const handle = (mention[1] ?? '').toLowerCase();
    const id = this.directory?.person(handle);
    if (id !== undefined) {
      if (!this.people.includes(id)) this.people.push(id);
      this.mark('person', word.start, word.end, handle, id);
    }
    return true;
  }

  run(kind: 'todo' | 'note'): void {
    this.words.forEach((word, i) => {
      if (word.taken || word.plain) return;
      if (kind === 'note') this.mention(word);
      else this.todoWord(i, word);
    });
  }
}

function titleOf(words: readonly Word[]): string {
  return words
    .filter((w) => !w.taken)
    .map((w) => w.text)
    .join(' ')
    .trim()
    .replace(/ ([.,;:!?])$/, '$1');
}

function suggestionFor(parser: SentenceParser, words: readonly Word[], directory: QuickDirectory): QuickSuggestion | undefined {
  for (const word of words) {
    if (word.taken) continue;
    const bare = word.text.replace(TRAILING_MARK, '');
    if (bare.length < 3 || bare.startsWith('@') || bare.startsWith('#')) continue;
    const matches = directory.named(normalise(bare));
    const person = matches.length === 1 ? matches[0] : undefined;
    if (!person || parser.people.includes(person.id)) continue;
    return {
      id: person.id,
      label: `Link @${person.short}?`,
      word: bare,
      start: word.start,
      end: word.start + bare.length,
      insert: `@${person.handle}`,
    };
  }
  return undefined;
}

/**
 * Parses one quick-add line relative to `today`. With a workspace, tags name
 * contexts, @-mentions name people, and a bare name may be suggested as a link.
 */
export function parseQuick(line: string, today: Day, workspace?: WorkspaceState | QuickDirectory): QuickParse {
  const text = typeof line === 'string' ? line : '';
  const directory = workspace === undefined ? undefined : 'recs' in workspace ? quickDirectory(workspace) : workspace;
  const prefix = NOTE_PREFIX.exec(text);
  const kind = prefix ? 'note' : 'todo';
  const words = splitWords(text, prefix ? prefix[0].length : 0);
  const parser = new SentenceParser(text, words, today, directory);
  parser.run(kind);

  const result: QuickParse = { kind, title: titleOf(words), people: parser.people, chips: parser.chips };
  if (kind === 'todo') {
    let { day, duration } = parser;
    const { time } = parser;
    if (parser.reminderTime !== undefined) {
      const at = `${day ?? today}T${parser.reminderTime}`;
      result.reminder = { at };
      if (parser.reminderChip) parser.reminderChip.value = result.reminder;
    } else if (parser.reminderOffset !== undefined) {
      result.reminder = { offset: parser.reminderOffset };
    }
    if (time !== undefined) {
      duration ??= 30;
      day ??= today;
    }
    if (day !== undefined) result.day = day;
    if (time !== undefined) result.time = time;
    if (duration !== undefined) result.duration = duration;
    if (parser.deadline !== undefined) result.deadline = parser.deadline;
    if (parser.repeat !== undefined) result.repeat = parser.repeat;
    if (parser.context !== undefined) result.context = parser.context;
    if (directory) {
      const suggestion = suggestionFor(parser, words, directory);
      if (suggestion) result.suggestion = suggestion;
    }
  }
  result.chips.sort((a, b) => a.start - b.start);
  return result;
}

/** The line with the suggested word replaced by "@<handle>". */
export function acceptSuggestion(line: string, parse: QuickParse): string {
  const s = parse.suggestion;
  if (!s || line.slice(s.start, s.end) !== s.word) return line;
  return line.slice(0, s.start) + s.insert + line.slice(s.end);
}

/** The line with the chip's text wrapped in double quotes, so that it parses as plain words. */
export function unparse(line: string, chip: QuickChip): string {
  if (line.slice(chip.start, chip.end) !== chip.raw) return line;
  return `${line.slice(0, chip.start)}"${chip.raw}"${line.slice(chip.end)}`;
}
