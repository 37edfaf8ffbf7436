// What both engines' app benches share: the start-up marks a page records.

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
}

export const STARTS = 3;
export const CREATES = 5;
export const LIST_ROUTE = '#/notes?library=all';
