// The chips under the quick-add line: what the line will set, in words, and
// whether it can be added as it stands.

import { addDays, dayAndTime, weekdayDate } from '../data/clock';
import { shortName } from '../data/model/naming';
import { colorOfProject } from '../data/model/slugs';
import type { QuickChip, QuickParse } from '../data/parse';
import type { Day, WorkspaceState } from '../data/types';

/** The defaults a quick-add line adds with (a view's day or context). */
export interface QuickDefaults {
  day?: Day;
  context?: string;
  project?: string;
}

export interface ChipView {
  key: string;
  label: string;
  kind: QuickChip['kind'] | 'default-day' | 'default-context' | 'needs-day';
  /** The parsed piece it stands for; pressing it unparses that piece. */
  chip?: QuickChip;
  /** The default it stands for; pressing it drops that default. */
  drop?: keyof QuickDefaults;
  color?: string;
  problem?: boolean;
}

export const NEEDS_A_DAY = 'Needs a day';

function defaultDayLabel(day: Day, today: Day): string {
  if (day === today) return 'Today';
  if (day === addDays(today, 1)) return 'Tomorrow';
  return weekdayDate(day, today);
}

/**
 * Why the line cannot be added as it stands, or undefined. A reminder "1h before"
 * is relative to the todo's day: without a day it could never come due.
 */
export function quickAddProblem(parse: QuickParse, defaults: QuickDefaults): string | undefined {
  if (parse.kind !== 'todo' || !parse.reminder || !('offset' in parse.reminder)) return undefined;
  return parse.day !== undefined || defaults.day !== undefined ? undefined : NEEDS_A_DAY;
}

/** The chips to show for a parsed line, the applicable defaults first. */
export function quickChips(parse: QuickParse, defaults: QuickDefaults, today: Day, state?: WorkspaceState): ChipView[] {
  const out: ChipView[] = [];
  const has = (kind: QuickChip['kind']) => parse.chips.some((c) => c.kind === kind);
  if (parse.kind === 'todo' && defaults.day && !has('day') && !has('time')) {
    out.push({ key: 'default-day', label: defaultDayLabel(defaults.day, today), kind: 'default-day', drop: 'day' });
  }
  const contextDefault = defaults.context ?? defaults.project;
  if (parse.kind === 'todo' && contextDefault && !has('context')) {
    const rec = state?.recs.get(contextDefault);
    const color = rec?.type === 'project' ? colorOfProject(rec) : rec?.type === 'place' && typeof rec.color === 'string' ? rec.color : undefined;
    out.push({
      key: 'default-context', label: rec ? shortName(rec) : contextDefault, kind: 'default-context',
      drop: defaults.context ? 'context' : 'project', ...(color ? { color } : {}),
    });
  }
  const problem = quickAddProblem(parse, defaults);
  for (const chip of parse.chips) {
    const key = `${chip.kind}:${chip.start}`;
    switch (chip.kind) {
      case 'person':
        break;
      case 'context': {
        const rec = chip.id ? state?.recs.get(chip.id) : undefined;
        out.push({ key, label: rec && typeof rec.title === 'string' ? rec.title : `#${String(chip.value)}`, kind: chip.kind, chip });
        break;
      }
      case 'day': {
        const day = String(chip.value);
        out.push({ key, label: `${weekdayDate(day, today)}${parse.time ? ` ${parse.time}` : ''}`, kind: chip.kind, chip });
        if (parse.time && !has('duration')) out.push(impliedDuration(parse));
        break;
      }
      case 'time':
        if (!has('day')) {
          out.push({ key, label: dayAndTime(parse.day, parse.time, today), kind: chip.kind, chip });
          if (!has('duration')) out.push(impliedDuration(parse));
        }
        break;
      case 'duration':
        out.push({ key, label: `${Number(chip.value)} min`, kind: chip.kind, chip });
        break;
      case 'reminder': {
        if (problem) {
          out.push({ key, label: NEEDS_A_DAY, kind: 'needs-day', chip, problem: true });
          break;
        }
        const value = chip.value;
        const at = value && typeof value === 'object' && 'at' in value ? value.at.slice(11, 16) : reminderTime(parse);
        out.push({ key, label: at ? `Remind ${at}` : 'Remind', kind: chip.kind, chip });
        break;
      }
      case 'deadline':
        out.push({ key, label: `Due ${weekdayDate(String(chip.value), today)}`, kind: chip.kind, chip });
        break;
      case 'repeat':
        out.push({ key, label: REPEAT_LABELS[String(chip.value)] ?? String(chip.value), kind: chip.kind, chip });
        break;
      case 'unknown-tag':
        out.push({ key, label: `#${String(chip.value)} ?`, kind: chip.kind, chip });
        break;
    }
  }
  return out;
}

export const REPEAT_LABELS: Readonly<Record<string, string>> = {
  daily: 'Every day', weekly: 'Every week', monthly: 'Every month', yearly: 'Every year',
};

function impliedDuration(parse: QuickParse): ChipView {
  return { key: 'implied-duration', label: `${parse.duration ?? 30} min`, kind: 'duration' };
}

/** HH:MM of a relative reminder on the parsed day and time (09:00 without a time). */
function reminderTime(parse: QuickParse): string | undefined {
  if (!parse.reminder || !('offset' in parse.reminder) || !parse.day) return undefined;
  const [h, m] = (parse.time ?? '09:00').split(':').map(Number) as [number, number];
  const total = (((h * 60 + m + parse.reminder.offset) % 1440) + 1440) % 1440;
  return `${String(Math.floor(total / 60)).padStart(2, '0')}:${String(total % 60).padStart(2, '0')}`;
}
