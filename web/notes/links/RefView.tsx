/**
 * A reference in rendered text: a link to its record, or a broken link whose
 * menu creates the target. Read-only renderings show a missing target as plain
 * text, since creating from a preview or a previous version would surprise.
 */
import './links.css';
import { openMenu } from '../../core/overlays/menu';
import { toast } from '../../core/overlays/toasts';
import { route } from '../../data/model/naming';
import { appState } from '../../data/state/app';
import { refRenderer, type RefToken } from '../text/markdown/render';
import { run } from '../tree/actions';
import { brokenText, createEntries, resolvedText } from './refs';
import { resolveKey } from './resolve';

export function RefView({ token, readOnly = false }: { token: RefToken; readOnly?: boolean }) {
  const state = appState.state.value;
  const id = resolveKey(state, token.key);
  const rec = id ? state.recs.get(id) : undefined;
  if (rec) {
    return (
      <a class="md-ref md-link" href={route(rec)} data-key={token.key}>
        {resolvedText(token, rec)}
      </a>
    );
  }
  const entries = readOnly ? [] : createEntries(token);
  if (entries.length === 0) return <span class="md-ref" data-key={token.key}>{brokenText(token)}</span>;
  return (
    <button
      type="button"
      class="md-ref md-broken"
      data-key={token.key}
      aria-haspopup="menu"
      title="Not found"
      onClick={(event) =>
        openMenu(
          event.currentTarget,
          entries.map((entry) => ({
            label: entry.label,
            run: () =>
              void run('page.create', { type: entry.type, title: entry.title }, { nav: entry.type === 'note' }).then((outcome) => {
                if (!outcome.ok) toast(outcome.message, { tone: 'error' });
              }),
          })),
          { label: brokenText(token) },
        )
      }
    >
      {brokenText(token)}
    </button>
  );
}

/** Makes every read view resolve its references. */
export function installRefLinks(): void {
  refRenderer.current = (token, readOnly) => <RefView token={token} readOnly={readOnly} />;
}
