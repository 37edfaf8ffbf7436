// Where focus goes once a reminder row is gone (Done or Remove): the next
// row's Done, else the section's "Add reminder", else the page title.

const nextFrame = () => new Promise<void>((resolve) => requestAnimationFrame(() => resolve()));

export async function focusAfterRow(section: HTMLElement | null, nextKey: string | undefined, title: HTMLElement | null): Promise<void> {
  // The row, and with the last one the whole section, leaves on the next render.
  await nextFrame();
  const live = section?.isConnected ? section : null;
  const next = nextKey === undefined ? null : live?.querySelector<HTMLElement>(`[data-reminder-key="${CSS.escape(nextKey)}"] [data-reminder-focus]`);
  const target = next ?? live?.querySelector<HTMLElement>('[data-reminder-add]') ?? (title?.isConnected ? title : null);
  if (!target) return;
  if (!target.matches('button, [tabindex]')) target.tabIndex = -1;
  target.focus();
}
