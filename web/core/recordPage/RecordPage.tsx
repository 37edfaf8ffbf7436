/** The page of a person, organization, project or place. */
import { useEffect, useRef, useState } from 'preact/hooks';
import { shortDate } from '../../data/clock';
import { title as recordTitle } from '../../data/model/naming';
import { appState } from '../../data/state/app';
import type { Rec } from '../../data/types';
import { recordOpening } from '../../contacts/frecency';
import { publishPageActions } from '../../contacts/pageActions';
import { bindKey } from '../keys/dispatcher';
import { layers } from '../overlays/layers';
import { openMenu } from '../overlays/menu';
import { ui } from '../registry';
import { router } from '../router';
import { Icon } from '../ui/Icon';
import { routeOf, state } from '../workspace/data';
import { recordActions, type RecordAction } from './actions';
import { metaParts } from './metaLine';
import { run } from './operations';
import { PropertiesPanel } from './PropertiesPanel';
import { RecordBadge } from './RecordBadge';
import { Sections } from './Sections';
import { TitleEditor } from './TitleEditor';
import './recordPage.css';

const OWNER = 'object-page';

export default function RecordPage({ record: id }: { record: string }) {
  const s = state.value;
  const record = s.recs.get(id);
  return record ? <Page key={id} record={record} /> : <p class="empty-note">This page no longer exists.</p>;
}

function Page({ record }: { record: Rec }) {
  const s = state.value;
  const [renaming, setRenaming] = useState(false);
  const [, reloaded] = useState(0);
  const more = useRef<HTMLButtonElement>(null);
  const title = recordTitle(record, s);
  const actions = recordActions(record, s, { rename: () => setRenaming(true), anchor: () => more.current ?? undefined });
  const latest = useRef<RecordAction[]>(actions);
  latest.current = actions;

  // Opening counts for frecency; the type's lazy actions load once.
  useEffect(() => {
    recordOpening(record.id);
    void ui.loadActions(record.type).then(() => reloaded((n) => n + 1));
  }, [record.id]);

  useEffect(() => publishPageActions(OWNER, actions), [actions.map((a) => `${a.id}:${a.label}:${a.disabled ?? ''}`).join('|')]);

  useEffect(() => {
    const press = (actionId: string) => () => {
      if (layers.peek().length > 0) return false;
      latest.current.find((a) => a.id === actionId)?.run();
    };
    const stops = [bindKey('e', press('rename')), bindKey('m', press('move')), bindKey('mod+backspace', press('delete'))];
    return () => stops.forEach((stop) => stop());
  }, []);

  const today = appState.today.value;
  return (
    <article class="record-page" data-record-id={record.id} data-record-type={record.type} aria-label={title}>
      <header class="record-header">
        <div class="record-icon" aria-hidden="true">
          <RecordBadge record={record} size={20} />
        </div>
        <div class="record-heading">
          <TitleEditor record={record} title={title} editing={renaming} setEditing={setRenaming} />
          <p class="record-meta">
            {metaParts(record, s).map((part, i) => (
              <span key={i}>
                {i > 0 && ' \u00b7 '}
                {part.prefix}
                {part.link ? (
                  <a href={routeOf(s, part.link)} onClick={(e) => (e.preventDefault(), router.go(routeOf(s, part.link!)))}>
                    {part.text}
                  </a>
                ) : (
                  part.text
                )}
              </span>
            ))}
            {record.archived && (
              <span class="record-archived">
                {' \u00b7 '}Archived {shortDate(record.archived.slice(0, 10), today)}{' '}
                <button type="button" class="button small" onClick={() => void run('page.restore', { id: record.id }, false)}>
                  Restore
                </button>
              </span>
            )}
          </p>
        </div>
        <button
          ref={more}
          type="button"
          class="icon-button"
          aria-label="Page actions"
          aria-haspopup="menu"
          onClick={(e) =>
            openMenu(
              e.currentTarget,
              actions.map((a) => ({
                id: a.id,
                label: a.label,
                ...(a.icon ? { icon: a.icon } : {}),
                ...(a.key ? { kbd: a.key } : {}),
                ...(a.disabled ? { disabled: true, hint: a.disabled } : {}),
                ...(a.danger ? { danger: true } : {}),
                run: a.run,
              })),
              { label: 'Page actions' },
            )
          }
        >
          <Icon name="more" />
        </button>
      </header>
      <PropertiesPanel record={record} />
      <Sections record={record} />
    </article>
  );
}
