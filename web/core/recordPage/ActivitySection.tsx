/** The record page's Activity section: the activity list of the record and its alias ids. */
import type { Rec } from '../../data/types';
import { ActivityList } from '../../notes/text/tools/ActivityList';

export default function ActivitySection({ record }: { record: Rec }) {
  return <ActivityList ids={[record.id, ...(record.ids ?? [])]} />;
}
