import { describe, expect, it } from 'vitest';
import { swallowGestureClick, SwipeTracker } from './swipe';

const track = (moves: [number, number, number][], options = { right: true, left: true, longPress: true }) => {
  const t = new SwipeTracker(options);
  t.press(100, 100, 0);
  for (const [x, y, ms] of moves) t.move(x, y, ms);
  return t;
};

describe('swiping a todo row', () => {
  it.each<[string, [number, number, number][], 'right' | 'left' | undefined]>([
    ['60 px to the right does nothing', [[130, 101, 50], [160, 102, 100]], undefined],
    ['80 px to the right marks done', [[130, 101, 50], [180, 102, 100]], 'right'],
    ['80 px to the left opens the snooze menu', [[70, 101, 50], [20, 102, 100]], 'left'],
    ['mostly vertical movement is a scroll', [[115, 125, 50], [180, 160, 100]], undefined],
    ['a late start is no swipe', [[180, 100, 450]], undefined],
  ])('%s', (_name, moves, action) => {
    expect(track(moves).release()).toBe(action);
  });

  it('follows the finger up to 160 px, only towards directions that have an action', () => {
    expect(track([[130, 100, 50], [400, 100, 60]]).offset).toBe(160);
    expect(track([[70, 100, 50], [0, 100, 60]], { right: true, left: false, longPress: true }).offset).toBe(0);
  });

  it('a still press turns into a long press after 400 ms', () => {
    const t = track([[104, 103, 200]]);
    expect([t.longPressDue(399), t.longPressDue(400)]).toEqual([false, true]);
  });
});

describe('the mouse events a touch sends after its gesture ran', () => {
  it.each<[string, [string, number][], string[]]>([
    ['within 450 ms they are swallowed wherever they land', [['mousedown', 30], ['mouseup', 30], ['click', 30]], []],
    ['after 450 ms a click goes through', [['click', 451]], ['click']],
    ['only the first click is the gesture\'s', [['click', 100], ['mousedown', 200], ['click', 200]], ['mousedown', 'click']],
    ['a new press is a tap of its own', [['pointerdown', 100], ['mousedown', 100], ['mouseup', 100], ['click', 100]], ['pointerdown', 'mousedown', 'mouseup', 'click']],
  ])('%s', (_name, events, through) => {
    const page = new EventTarget();
    let now = 1000;
    swallowGestureClick(page, () => now);
    const passed = events.filter(([type, at]) => {
      now = 1000 + at;
      const event = new Event(type, { cancelable: true });
      page.dispatchEvent(event);
      return !event.defaultPrevented;
    });
    expect(passed.map(([type]) => type)).toEqual(through);
  });
});
