/** A record-page section whose feature has not shipped its view yet. */
export default function PendingSection() {
  return <p class="empty-note">This section arrives with its unit.</p>;
}
