// What both engines' app benches share: the start-up marks a page records,
// the figures, and how many starts and creates are timed.

import type { CommitFigures } from './app.windows';

// Marks, in page time, when the shell and the first contact row first show.
export const START_MARKS = `(() => {
  const marks = (window.__startMarks = {});
  const look = () => {
    if (marks.app === undefined && document.querySelector('.workspace')) marks.app = performance.now();
    if (marks.list === undefined && document.querySelector('.contact-selection-row')) marks.list = performance.now();
    if (marks.list !== undefined) observer.disconnect();
  };
  const observer = new MutationObserver(look);
  observer.observe(document, { subtree: true, childList: true });
})();`;

export interface Marks {
  app?: number;
  list?: number;
}

/** One engine's figures at one size; `keys` only where the engine reports script time. */
export interface AppFigures {
  apps: number[];
  lists: number[];
  creates: number[];
  keys?: number[];
  noteWindows?: number[];
  commits?: CommitFigures;
}

const STARTS = 3;
const CREATES = 5;
export const LIST_ROUTE = '#/notes?library=all';

/** Starts the app a few times: when the shell and when the list first showed, in page time. */
export async function timeStarts(start: () => Promise<Marks>): Promise<Pick<AppFigures, 'apps' | 'lists'>> {
  const apps: number[] = [];
  const lists: number[] = [];
  for (let i = 0; i < STARTS; i++) {
    const marks = await start();
    apps.push(marks.app ?? Number.NaN);
    lists.push(marks.list ?? Number.NaN);
  }
  return { apps, lists };
}

/** Creates a few contacts, each named afresh, going back to the list after each. */
export async function timeCreates(create: (name: string) => Promise<number>, backToList: () => Promise<unknown>): Promise<number[]> {
  const creates: number[] = [];
  for (let i = 0; i < CREATES; i++) {
    creates.push(await create(`Bench person ${i}`));
    await backToList();
  }
  return creates;
}
