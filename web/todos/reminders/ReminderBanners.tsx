/** The reminder banners: title, meta, Done (Alt+D), Snooze… (Alt+H), Open and Dismiss. */
import { useRef } from 'preact/hooks';
import { openMenu } from '../../core/overlays/menu';
import { Icon } from '../../core/ui/Icon';
import { router } from '../../core/router';
import { appState } from '../../data/state/app';
import { routeOfAnnouncement } from './announce';
import { markDone, snooze } from './actions';
import { closeBanner, pauseBanner, reminderBanners, resumeBanner, type ReminderBanner } from './bannerStore';
import { SNOOZE_PRESETS } from './presets';

export function openSnoozeMenu(banner: ReminderBanner, anchor: HTMLElement): void {
  openMenu(
    anchor,
    SNOOZE_PRESETS.map((preset) => ({
      id: preset.key,
      label: preset.label,
      run: () => void snooze(banner, preset.key).then((ok) => ok && closeBanner(banner.tag)),
    })),
    { label: 'Snooze' },
  );
}

export function bannerDone(banner: ReminderBanner): void {
  void markDone(appState.state.peek(), banner).then((ok) => ok && closeBanner(banner.tag));
}

function openRecord(banner: ReminderBanner): void {
  router.go(routeOfAnnouncement(appState.state.peek(), banner.id));
  closeBanner(banner.tag);
}

function BannerView({ banner }: { banner: ReminderBanner }) {
  const snoozeButton = useRef<HTMLButtonElement>(null);
  return (
    <div
      class="reminder-banner"
      role="alert"
      data-reminder={banner.tag}
      onMouseEnter={() => pauseBanner(banner.tag)}
      onMouseLeave={() => resumeBanner(banner.tag)}
      onFocusIn={() => pauseBanner(banner.tag)}
      onFocusOut={() => resumeBanner(banner.tag)}
    >
      <span class="reminder-banner-bell" aria-hidden="true">
        <Icon name="bell" size={16} />
      </span>
      <div class="reminder-banner-text">
        <strong class="reminder-banner-title">{banner.title}</strong>
        <span class={banner.late ? 'reminder-banner-meta late' : 'reminder-banner-meta'}>{banner.meta}</span>
      </div>
      <div class="reminder-banner-actions">
        <button type="button" class="button primary" aria-keyshortcuts="Alt+D" onClick={() => bannerDone(banner)}>
          Done
        </button>
        <button ref={snoozeButton} type="button" class="button" aria-haspopup="menu" aria-keyshortcuts="Alt+H" onClick={() => openSnoozeMenu(banner, snoozeButton.current!)}>
          Snooze…
        </button>
        <button type="button" class="button" onClick={() => openRecord(banner)}>
          Open
        </button>
        <button type="button" class="icon-button" aria-label="Dismiss" onClick={() => closeBanner(banner.tag)}>
          ×
        </button>
      </div>
    </div>
  );
}

export function ReminderBanners() {
  const list = reminderBanners.value;
  if (list.length === 0) return null;
  return (
    <section class="reminder-banners" aria-label="Reminders">
      {list.map((banner) => (
        <BannerView key={banner.tag} banner={banner} />
      ))}
    </section>
  );
}

/** Alt+D and Alt+H (without Ctrl, ⌘ or Shift) act on the newest banner from anywhere in the window. */
export function onBannerKey(event: KeyboardEvent): void {
  if (!event.altKey || event.ctrlKey || event.metaKey || event.shiftKey) return;
  const key = event.code === 'KeyD' ? 'd' : event.code === 'KeyH' ? 'h' : '';
  const newest = reminderBanners.peek().at(-1);
  if (!key || !newest) return;
  event.preventDefault();
  event.stopPropagation();
  if (key === 'd') bannerDone(newest);
  else {
    const button = document.querySelector<HTMLElement>(`[data-reminder="${CSS.escape(newest.tag)}"] [aria-keyshortcuts="Alt+H"]`);
    if (button) openSnoozeMenu(newest, button);
  }
}
