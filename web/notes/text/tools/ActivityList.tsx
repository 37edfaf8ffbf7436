// The activity list of a note or record: a line button with the count and the
// newest entry, expanding to the newest ten entries.

import { useState } from 'preact/hooks';
import { clock } from '../../../data/clock';
import { initialsOf } from '../../../core/recordPage/RecordBadge';
import { appState } from '../../../data/state/app';
import { activityFor } from '../../../data/state/activity';
import { activityLine, activityText, activityWhen, actorLabel, isMachineActor } from './activityLabels';

const KEPT = 10;

/** The user's initials, from their own person record; "Y" for "you" without one. */
function userInitials(): string {
  for (const rec of appState.state.value.recs.values()) {
    if (rec.type === 'person' && (rec as { isYou?: unknown }).isYou === true && rec.title) return initialsOf(rec.title);
  }
  return 'Y';
}

/** The list for these ids (a record and its alias ids); nothing when they have no activity. */
export function ActivityList({ ids }: { ids: readonly string[] }) {
  const [open, setOpen] = useState(false);
  // Gathered again whenever the application state or the log changes.
  void appState.state.value;
  const entries = activityFor(ids, KEPT, appState.activity.value);
  if (entries.length === 0) return null;
  const today = clock.today();
  const initials = entries.some((entry) => !isMachineActor(entry.actor)) ? userInitials() : '';
  return (
    <div class="activity-list">
      <button type="button" class="activity-line" aria-expanded={open} onClick={() => setOpen(!open)}>
        {activityLine(entries, today)}
      </button>
      {open && (
        <ol class="activity-rows">
          {entries.map((entry) => (
            <li key={`${entry.tx}:${entry.subject}:${entry.at}`} class="activity-row">
              {isMachineActor(entry.actor) ? (
                <span class="activity-dot" aria-hidden="true" />
              ) : (
                <span class="badge-initials activity-initials" aria-hidden="true">
                  {initials}
                </span>
              )}
              <span class="activity-what">
                <strong>{actorLabel(entry.actor)}</strong> {activityText(entry.text)}
              </span>
              <time class="activity-when" dateTime={entry.at}>
                {activityWhen(entry.at, today)}
              </time>
            </li>
          ))}
        </ol>
      )}
    </div>
  );
}
