// The refusal an operation gives on a small workspace, for the refusal tables
// of the operation tests.

import { execute } from '../ops/executor';
import { call, stateOf } from '../ops/executor.fixture';
import { OpError, type Args } from '../ops/types';
import type { Rec } from '../types';

/** The OpError that `op` refuses with; fails the test when the call goes through. */
export function refusal(recs: Rec[], op: string, args: Args): OpError {
  try {
    execute(stateOf(recs), call(op, args));
  } catch (error) {
    if (error instanceof OpError) return error;
    throw error;
  }
  throw new Error(`${op} was not refused`);
}
