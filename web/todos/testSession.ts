// A dispatcher over the real operations, for tests: refusals reach onError as they do in the window.

import { Session } from '../data/ops/executor.fixture';
import { isOpError, type Args, type OpError } from '../data';
import type { WorkspaceState } from '../data/types';

export function sessionDispatcher(state: WorkspaceState, at?: string) {
  const session = new Session(state);
  const calls: string[] = [];
  const dispatch = async (op: string, args: Args, options: { onError?: (error: OpError) => void } = {}) => {
    calls.push(op);
    try {
      return session.run(op, args, at);
    } catch (error) {
      if (!isOpError(error)) throw error;
      options.onError?.(error);
      return undefined;
    }
  };
  return { session, calls, dispatch };
}
