// Side-by-side placement of the timed entries of one day column.

import { minutes } from '../../data/clock';
import type { TimelineItem } from '../timeline/types';

export const MIN_MINUTES = 15;
const DAY_MINUTES = 24 * 60;

export interface Placed {
  item: TimelineItem;
  /** Minutes from midnight; the block is at least 15 minutes tall and inside the day. */
  top: number;
  height: number;
  lane: number;
  lanes: number;
}

function span(item: TimelineItem): { s: number; e: number } {
  const s = Math.min(Math.max(minutes(item.start ?? '00:00'), 0), DAY_MINUTES - MIN_MINUTES);
  const end = Math.min(minutes(item.end ?? '00:00'), DAY_MINUTES);
  return { s, e: Math.max(s + MIN_MINUTES, end) };
}

/**
 * Clusters of overlapping entries share lanes: each takes the first lane that
 * is free at its start. A cluster closes at an entry that starts at or after
 * the latest end seen in it.
 */
export function layOutLanes(items: readonly TimelineItem[]): Placed[] {
  const timed = items
    .filter((item) => !item.allDay && item.start !== undefined)
    .map((item) => ({ item, ...span(item) }))
    .sort((a, b) => a.s - b.s || b.e - a.e);
  const placed: Placed[] = [];
  let cluster: Placed[] = [];
  let laneEnds: number[] = [];
  let clusterEnd = -1;
  const close = () => {
    for (const p of cluster) p.lanes = laneEnds.length;
    cluster = [];
    laneEnds = [];
  };
  for (const { item, s, e } of timed) {
    if (s >= clusterEnd) close();
    let lane = laneEnds.findIndex((end) => end <= s);
    if (lane < 0) lane = laneEnds.push(e) - 1;
    else laneEnds[lane] = e;
    clusterEnd = cluster.length === 0 ? e : Math.max(clusterEnd, e);
    const p = { item, top: s, height: e - s, lane, lanes: 1 };
    cluster.push(p);
    placed.push(p);
  }
  close();
  return placed;
}

/** Left edge and width in pixels of a placed block in a column of `width` pixels. */
export function laneBox(p: Pick<Placed, 'lane' | 'lanes'>, width: number): { left: number; width: number } {
  const inner = width - 4;
  return { left: (inner * p.lane) / p.lanes + 2, width: inner / p.lanes - 2 };
}
