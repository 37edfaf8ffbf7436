// A backup file made through the data layer: the records an end-to-end test
// needs that the page cannot make by itself (an event from another calendar).

import { writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { execute } from '../../../web/data/ops/executor';
import { stateOf, toDocument } from '../../../web/data/state/workspace';
import type { Rec, WorkspaceState } from '../../../web/data/types';
import { encryptDocument } from '../../../web/vault/documents';
import { newKey, serializeEnvelope } from '../../../web/vault/envelope';
import { EDITION_KIND } from '../../../web/vault/format';
import { checkDocument } from '../../../web/data/state/check';
import { loadDocument } from '../../../web/data/state/load';
import { newDocument } from '../../../web/data/state/seed';

const documentRules = { newDocument, checkDocument: (d: Parameters<typeof checkDocument>[0]) => void checkDocument(d), loadDocument };
let calls = 0;

function run(state: WorkspaceState, op: string, args: Record<string, unknown>, at: string): WorkspaceState {
  calls += 1;
  const opId = `01jcal${String(calls).padStart(20, '0')}`;
  return execute(state, { opId, op, args, at, actor: { who: 'tovik', device: 'e2e' } }).state;
}

/** Writes an encrypted backup holding `recs` after the given calls; returns its path. */
export async function calendarBackup(passphrase: string, steps: { op: string; args: Record<string, unknown> }[], extra: Rec[], at: string): Promise<string> {
  const seed = documentRules.newDocument();
  let state = stateOf(seed);
  for (const step of steps) state = run(state, step.op, step.args, at);
  const document = toDocument(state, { activity: seed.activity, meta: seed.meta, prefs: seed.prefs, notebook: seed.notebook });
  document.recs.push(...extra);
  const envelope = await encryptDocument(document, await newKey(passphrase), EDITION_KIND, documentRules);
  const path = join(tmpdir(), `calendar-${Date.now()}.kesto`);
  writeFileSync(path, serializeEnvelope(envelope));
  return path;
}
