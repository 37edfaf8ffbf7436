/** Deleting a record from its page: refuse with its reason, else ask when anything depends on it. */
import { deletability } from '../../data/model/deletability';
import { title as recordTitle } from '../../data/model/naming';
import { folderPathTitles, recordsOfType } from '../../data/model/workspace';
import { impactOf } from '../../data/ops/executorImpact';
import type { Rec } from '../../data/types';
import { confirm } from '../overlays/confirm';
import { toast } from '../overlays/toasts';
import { router } from '../router';
import { state } from '../workspace/data';
import { deleteWording } from './impactText';
import { run } from './operations';

const PATH = ' \u203a ';

export async function deleteRecord(record: Rec, ownRoute: string): Promise<void> {
  const s = state.peek();
  const reason = deletability(record, s);
  if (reason) {
    toast(reason, { tone: 'error' });
    return;
  }
  const impact = impactOf(s, record.id);
  const bound = recordsOfType(s, 'folder').find((folder) => folder.bind === record.id);
  const path = bound ? folderPathTitles(s, bound.id) : [];
  const folder = bound ? { path: path.join(PATH), ...(path.length > 1 ? { parent: path.slice(0, -1).join(PATH) } : {}) } : undefined;
  const pages = impact.linked.map((rec) => recordTitle(rec, s));
  const wording = deleteWording(recordTitle(record, s), record.type, impact, pages, folder);
  let notes: 'keep' | 'move' = 'keep';
  if (wording.ask) {
    const answer = await confirm({
      title: wording.title,
      ...(wording.text ? { text: wording.text } : {}),
      ...(wording.text2 ? { text2: wording.text2 } : {}),
      alt: wording.alt,
      confirm: 'Delete',
      danger: true,
    });
    if (!answer.ok) {
      if (answer.alt === 'archive') await report(run('page.archive', { id: record.id }, false));
      if (answer.alt !== 'move') return;
      notes = 'move';
    }
  }
  const outcome = await run('delete', { id: record.id, notes }, false);
  if (!outcome.ok) return toastFailure(outcome.message);
  const here = router.loc.peek().hash.split('?')[0];
  if (here === ownRoute.split('?')[0]) router.go(outcome.nav ?? '#/inbox', { replace: true });
}

function toastFailure(message: string): void {
  toast(message, { tone: 'error' });
}

async function report(outcome: ReturnType<typeof run>): Promise<void> {
  const done = await outcome;
  if (!done.ok) toastFailure(done.message);
}
