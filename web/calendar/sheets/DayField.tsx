/** "Day": a button with the day's label that opens the date picker. */
import { useRef } from 'preact/hooks';
import { openPicker } from '../../core/overlays/pickers/store';
import { weekdayDate } from '../../data/clock';
import { appState } from '../../data/state/app';

export function DayField({ day, onPick }: { day: string; onPick: (day: string) => void }) {
  const button = useRef<HTMLButtonElement>(null);
  return (
    <label>
      Day
      <button
        ref={button}
        type="button"
        class="button"
        aria-haspopup="dialog"
        onClick={() => openPicker({ kind: 'date', label: 'Day', anchor: button.current ?? undefined, value: day, onpick: (picked) => picked && onPick(picked) })}
      >
        {weekdayDate(day, appState.today.value)}
      </button>
    </label>
  );
}
