import { describe, expect, it } from 'vitest';
import { parseHash } from '../../core/router/route';
import { place, project, stateOf, todo } from '../../data/model/fixtures';
import { todoViews } from '../../data/model/views';
import { filterRows, QUICK_FILTERS, quickCounts, toggleQuick } from './evaluate';
import { clause, parseFilter, writeFilter, writeQuery, type Clause } from './language';
import { parseSpan } from './spans';
import { TODO_FIELDS, todoTitle } from './todoFields';

const TODAY = '2026-03-11'; // a Wednesday
const parse = (text: string) => parseFilter(text, TODO_FIELDS as never, TODAY);
const known = (clauses: Clause[]) => clauses.filter((c) => !c.unknown).map((c) => `${c.negated ? '-' : ''}${c.key}:${c.values.join('|')}`);
const ignored = (clauses: Clause[]) => clauses.filter((c) => c.unknown).map((c) => c.raw);

describe('reading filter text', () => {
  it.each([
    ['status:doing,waiting;-project:none', ['status:doing|waiting', '-project:none'], []],
    ['day:this-week;deadline:2026-03-01..', ['day:this-week', 'deadline:2026-03-01..'], []],
    ['status:doing,doing', ['status:doing'], []],
    ['project:"a;b\\"c"', ['project:a;b"c'], []],
    ['colour:red;status:todo', ['status:todo'], ['colour:red']],
    ['status', [], ['status']],
    ['status:', [], ['status:']],
    ['day:someday', [], ['day:someday']],
    ['day:2026-03-10..2026-03-01', [], ['day:2026-03-10..2026-03-01']],
    ['day:..', [], ['day:..']],
    ['reminder:maybe', [], ['reminder:maybe']],
    ['Status:todo', [], ['Status:todo']],
    ['project:"open', [], ['project:"open']],
    [';;status:todo;;', ['status:todo'], []],
    ['\u0000:\u0000;status:waiting', ['status:waiting'], ['\u0000:\u0000']],
  ])('%j keeps %j and ignores %j', (text, kept, unknown) => {
    const parsed = parse(text);
    expect([known(parsed.clauses), ignored(parsed.clauses), parsed.tooLong]).toEqual([kept, unknown, false]);
  });

  it.each([
    ['10,000 characters', `status:${'a'.repeat(10_000)}`],
    ['21 clauses', Array.from({ length: 21 }, () => 'status:todo').join(';')],
    ['51 values', `status:${Array.from({ length: 51 }, (_, i) => `v${i}`).join(',')}`],
  ])('ignores a filter of %s as a whole', (_, text) => {
    expect(parse(text)).toEqual({ clauses: [], tooLong: true });
  });

  it.each([
    ['#/todos?f=status:doing', ['status:doing'], []],
    ['#/todos?f=status%3Adoing%2Cwaiting', ['status:doing|waiting'], []],
    ['#/todos?f=project:%22a%20b%22', ['project:a b'], []],
    ['#/todos?f=%E0%A4%A', [], ['\uFFFD%A']],
    ['#/todos?f=%%%;status:todo', ['status:todo'], ['%%%']],
    ['#/todos?f=st%00atus:todo', [], ['st\u0000atus:todo']],
    ['#/todos?f=day:to+day;status:doing', ['status:doing'], ['day:to day']],
  ])('the address %s opens with %j and says %j was ignored', (hash, kept, unknown) => {
    const location = parseHash(hash, { today: TODAY, phone: false });
    const parsed = parse(location.query.get('f') ?? '');
    expect([known(parsed.clauses), ignored(parsed.clauses)]).toEqual([kept, unknown]);
  });

  it('writes clauses back so that they read the same', () => {
    const text = 'status:doing,waiting;-project:"x y";day:2026-03-01..2026-03-31;colour:red';
    expect(writeFilter(parse(text).clauses)).toBe(text);
    expect(writeQuery([['f', text]])).toBe('f=status:doing,waiting;-project:%22x%20y%22;day:2026-03-01..2026-03-31;colour:red');
  });
});

describe('date spans', () => {
  it.each([
    ['this-week', { from: '2026-03-09', to: '2026-03-15' }],
    ['next-week', { from: '2026-03-16', to: '2026-03-22' }],
    ['last-week', { from: '2026-03-02', to: '2026-03-08' }],
    ['this-month', { from: '2026-03-01', to: '2026-03-31' }],
    ['last-30-days', { from: '2026-02-10', to: TODAY }],
    ['overdue', { to: '2026-03-10' }],
    ['..tomorrow', { to: '2026-03-12' }],
    ['this-week..2026-04-01', { from: '2026-03-09', to: '2026-04-01' }],
  ])('%s spans %j', (value, span) => expect(parseSpan(value, TODAY)).toEqual(span));
});

describe('evaluating filters on todos', () => {
  const task = (slug: string, fields: Record<string, unknown>, links?: Record<string, unknown>) =>
    todo(`todo:${slug}`, slug, { task: { status: 'todo', done: null, ...fields }, ...(links ? { links } : {}) });
  const state = stateOf([
    project('project:home', 'Home'),
    place('place:garden', 'Garden'),
    task('doing-home', { status: 'doing' }, { project: 'project:home' }),
    task('waiting-loose', { status: 'waiting' }),
    task('waiting-home', { status: 'waiting', day: '2026-03-09' }, { project: 'project:home' }),
    task('garden-today', { day: TODAY }, { place: 'place:garden' }),
    task('Žaga', { deadline: '2026-03-20' }),
  ]);
  const rows = todoViews(state);
  const run = (text: string, search = '') =>
    filterRows(rows, parse(text).clauses, TODO_FIELDS, search, todoTitle, TODAY).map((t) => t.id.slice(5));

  it.each([
    ['status:doing,waiting;-project:none', '', ['doing-home', 'waiting-home']],
    ['project:home', '', ['doing-home', 'waiting-home']],
    ['place:garden', '', ['garden-today']],
    ['day:overdue', '', ['waiting-home']],
    ['day:none;deadline:this-month', '', ['Žaga']],
    ['-day:none', '', ['waiting-home', 'garden-today']],
    ['colour:red', '', ['doing-home', 'waiting-loose', 'waiting-home', 'garden-today', 'Žaga']],
    ['', 'zag', ['Žaga']],
    ['status:waiting', 'HOME', ['waiting-home']],
  ])('%j with search %j keeps %j', (text, search, kept) => expect(run(text, search)).toEqual(kept));

  it('a filter too long filters nothing', () => {
    expect(run(Array.from({ length: 21 }, () => 'status:doing').join(';'))).toHaveLength(5);
  });

  it('counts each quick filter over the clauses without the active quick filter', () => {
    const clauses = [clause('day', ['today']), clause('project', ['none'])];
    expect(quickCounts(rows, clauses, TODO_FIELDS, TODAY)).toEqual([1, 0, 1, 2]);
  });
});

describe('quick filters', () => {
  const [today, overdue, waiting] = QUICK_FILTERS as [never, never, never];
  const text = (clauses: Clause[]) => writeFilter(clauses);
  it.each([
    ['adds itself', 'status:todo', overdue, 'status:todo;day:overdue'],
    ['is removed when pressed again', 'status:todo;day:overdue', overdue, 'status:todo'],
    ['replaces the active quick filter', 'day:today;project:home', overdue, 'project:home;day:overdue'],
    ['replaces a clause on its field in place', 'day:this-week;project:home', today, 'day:today;project:home'],
    ['replaces a status clause', 'status:doing,todo', waiting, 'status:waiting'],
  ])('%s', (_, before, quick, after) => {
    expect(text(toggleQuick(parse(before).clauses, quick))).toBe(after);
  });

  it('pressing Overdue twice leaves the filter as it was', () => {
    const start = parse('status:todo').clauses;
    expect(text(toggleQuick(toggleQuick(start, overdue), overdue))).toBe('status:todo');
  });
});

describe('a broken clause among good ones', () => {
  it('costs only itself', () => {
    const parsed = parse('colour:red;day:none;"broken');
    expect([known(parsed.clauses), ignored(parsed.clauses)]).toEqual([['day:none'], ['colour:red', '"broken']]);
  });
});
