/** Banners (the reminder banners): a region of their own, mounted on first use. */
import { signal } from '@preact/signals';
import { render } from 'preact';

export interface Banner {
  id: string;
  text: string;
  actions: { label: string; run: () => void }[];
}

export const banners = signal<readonly Banner[]>([]);
let mounted = false;

function BannerRegion() {
  const list = banners.value;
  return (
    <section class="banners" aria-label="Reminders">
      {list.map((banner) => (
        <div key={banner.id} class="banner" role="alert">
          <span class="banner-text">{banner.text}</span>
          {banner.actions.map((action) => (
            <button key={action.label} type="button" class="button" onClick={action.run}>
              {action.label}
            </button>
          ))}
        </div>
      ))}
    </section>
  );
}

function mount(): void {
  if (mounted) return;
  mounted = true;
  const host = document.createElement('div');
  host.className = 'banner-host';
  document.body.append(host);
  render(<BannerRegion />, host);
}

export function showBanner(banner: Banner): void {
  mount();
  banners.value = [...banners.peek().filter((b) => b.id !== banner.id), banner];
}

export function hideBanner(id: string): void {
  banners.value = banners.peek().filter((b) => b.id !== id);
}
