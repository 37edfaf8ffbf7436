// What an empty list shows: a welcome, or a hint that the search found nothing.

export function EmptyState({ searching, onNew }: { searching: boolean; onNew(): void }) {
  return (
    <div class="contact-empty">
      <svg class="contact-empty-picture" width="160" height="160" viewBox="0 0 160 160" aria-hidden="true">
        <circle cx="80" cy="80" r="72" class="contact-empty-disc" />
        <circle cx="62" cy="70" r="16" class="contact-empty-face" />
        <path d="M34 120c4-18 16-28 28-28s24 10 28 28" class="contact-empty-face" />
        <circle cx="102" cy="62" r="13" class="contact-empty-face alt" />
        <path d="M80 112c3-15 12-23 22-23s20 8 23 23" class="contact-empty-face alt" />
      </svg>
      {searching ? (
        <>
          <h2>Nothing matches yet</h2>
          <p>Try another search or filter.</p>
        </>
      ) : (
        <>
          <h2>Your contacts, at home.</h2>
          <p>Create your first contact. Everything stays on this device.</p>
          <button type="button" class="contact-primary" onClick={onNew}>
            New contact
          </button>
        </>
      )}
    </div>
  );
}
