// What an empty list shows: a welcome, or a hint that the search found nothing.

/** The brand picture, served at a fixed address beside the page. */
export const EMPTY_PICTURE = '/brand/character.png';

export function EmptyState({ searching, onNew }: { searching: boolean; onNew(): void }) {
  return (
    <div class="contact-empty">
      <img class="contact-empty-picture" src={EMPTY_PICTURE} width={160} height={160} alt="" draggable={false} />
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
