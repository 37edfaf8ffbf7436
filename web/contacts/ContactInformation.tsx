// What the details sidebar says about a contact that is open elsewhere (full
// width or in a secondary pane): where it is filed, when it was made and changed,
// and its activity.

import { folderPathTitles } from '../data/model/workspace';
import type { ItemRec, WorkspaceState } from '../data/types';
import { ActivityList } from '../notes/text/tools/ActivityList';

/** "2026-03-01T09:05:00" as "2026-03-01 09:05". */
export function stampText(iso: string | null | undefined): string {
  return typeof iso === 'string' && iso.length >= 16 ? `${iso.slice(0, 10)} ${iso.slice(11, 16)}` : '';
}

export function ContactInformation({ rec, state }: { rec: ItemRec; state: WorkspaceState }) {
  const folder = rec.body?.folder;
  const path = folder ? folderPathTitles(state, folder) : [];
  const rows: [string, string][] = [
    ['Folder', path.length > 0 ? path.join(' › ') : 'Vault'],
    ['Archived', stampText(rec.archived)],
    ['Created', stampText(rec.created)],
    ['Updated', stampText(rec.updated)],
  ];
  return (
    <section class="contact-information" aria-label="Contact information">
      <h3>Contact information</h3>
      <dl>
        {rows
          .filter(([, value]) => value !== '')
          .map(([label, value]) => (
            <div key={label} class="contact-information-row">
              <dt>{label}</dt>
              <dd>{value}</dd>
            </div>
          ))}
      </dl>
      <ActivityList ids={[rec.id, ...(rec.ids ?? [])]} />
    </section>
  );
}
