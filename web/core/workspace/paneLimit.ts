/** At most three panes: the limit, and what each place that meets it says. */
export const MAX_PANES = 3;

export const PANE_LIMIT = {
  /** The hint of a disabled menu entry that would add a pane. */
  hint: 'Three panes are already open.',
  addContactPane: 'Three contact panes are already open.',
  openNewPane: 'Up to three panes are open.',
  moveTab: 'Up to three note panes can be open.',
  dragCaption: 'Up to three panes · Drop in another pane to join',
} as const;

/** Whether a window with this many panes may open another. */
export const roomForPane = (panes: number) => panes < MAX_PANES;
