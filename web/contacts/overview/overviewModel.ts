// The view state of one contact overview: query, filter, sort, selection and
// error line, and the listed contacts derived from them and the workspace.

import { computed, signal, type ReadonlySignal } from '@preact/signals';
import { appState } from '../../data/state/app';
import type { WorkspaceState } from '../../data/types';
import { localDay, type ContactEntry, type ContactSort } from '../listing';
import { SelectionModel } from '../selectionModel';
import type { RememberedView } from '../viewMemory';
import { overviewList, OVERVIEW_FILTERS, type OverviewFilter, type OverviewList } from '../touch/overviewFilter';

const FILTERS = new Set<string>(OVERVIEW_FILTERS.map((filter) => filter.id));
const SORTS = new Set<string>(['recent', 'title', 'date']);

export class OverviewModel {
  readonly query = signal('');
  readonly filter = signal<OverviewFilter>('all');
  readonly sort = signal<ContactSort>('recent');
  readonly error = signal('');
  readonly selection: SelectionModel;
  /** The device-local date, read again whenever the application clock ticks. */
  readonly today = computed(() => {
    void appState.now.value;
    return localDay();
  });
  readonly list: ReadonlySignal<OverviewList>;
  readonly listed: ReadonlySignal<readonly ContactEntry[]>;

  constructor(
    readonly folder: string | null,
    state: ReadonlySignal<WorkspaceState> = appState.state,
    focusBar: () => void = () => undefined,
  ) {
    this.selection = new SelectionModel(focusBar);
    this.list = computed(() =>
      overviewList(state.value, {
        query: this.query.value,
        filter: this.filter.value,
        sort: this.sort.value,
        folder: this.folder,
        today: this.today.value,
      }),
    );
    this.listed = computed(() => this.list.value.entries);
  }

  /** What a closed view leaves in the view memory. */
  remember(scrollTop: number): RememberedView {
    return {
      query: this.query.peek(),
      filter: this.filter.peek(),
      sort: this.sort.peek(),
      selected: [...this.selection.selected.peek()],
      scrollTop,
    };
  }

  /** The remembered query, filter and sort; selection and scroll follow once the list has rendered. */
  restore(view: RememberedView): void {
    this.query.value = view.query;
    if (FILTERS.has(view.filter)) this.filter.value = view.filter as OverviewFilter;
    if (SORTS.has(view.sort)) this.sort.value = view.sort as ContactSort;
  }
}
