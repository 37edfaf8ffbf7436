import { afterEach, describe, expect, it, vi } from 'vitest';
import { runAtOnce, runInSlices } from './slices';

let now = 0;
afterEach(() => vi.restoreAllMocks());

/** Steps that each take `cost` ms of a fake clock and sum their numbers. */
function* summing(costs: readonly number[]): Generator<void, number> {
  let sum = 0;
  for (const [i, cost] of costs.entries()) {
    now += cost;
    sum += i;
    yield;
  }
  return sum;
}

describe('runInSlices', () => {
  it.each([
    ['cheap steps', Array(20).fill(1), 2],
    ['one slow step', [1, 1, 30, 1], 1],
    ['no steps', [], 0],
  ])('pauses once a slice has run over 8 ms: %s', async (_, costs, pauses) => {
    vi.spyOn(performance, 'now').mockImplementation(() => now);
    let paused = 0;
    const result = await runInSlices(summing(costs), async () => void paused++);
    expect(result).toBe(runAtOnce(summing(costs)));
    expect(paused).toBe(pauses);
  });
});
