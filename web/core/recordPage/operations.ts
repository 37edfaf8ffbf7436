/** The record page's operations, run quietly; a refusal comes back as its message. */
import { dispatch } from '../../data/pipeline';

export type Outcome = { ok: true; nav?: string } | { ok: false; message: string };

export const COULD_NOT_SAVE = 'Zumo could not save this change. Your text is still here.';

export async function run(op: string, args: Record<string, unknown>, quiet = true): Promise<Outcome> {
  let message = '';
  try {
    const result = await dispatch(op, args, { quiet, onError: (error) => (message = error.message) });
    return result ? { ok: true, ...(result.nav ? { nav: result.nav } : {}) } : { ok: false, message: message || COULD_NOT_SAVE };
  } catch {
    return { ok: false, message: COULD_NOT_SAVE };
  }
}
