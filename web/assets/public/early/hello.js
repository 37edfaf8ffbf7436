// Runs as soon as the page's head is read, long before the app's own code has
// loaded: a page opened as a note window says hello to its opener at once, so
// that the opener's welcome (at thousands of contacts, tens of megabytes of open
// vault) crosses while the app still loads. The app's hand-off takes this channel
// over with what arrived (web/vault/windows/channel.ts) and checks the welcome as
// always. The parameter, the token's form and the channel's name are those of
// web/vault/windows/address.ts, ids.ts and channel.ts.
(() => {
  const token = new URL(location.href).searchParams.get('kesto-window');
  if (!token || !/^[a-f0-9]{8}-[a-f0-9]{4}-[a-f0-9]{4}-[a-f0-9]{4}-[a-f0-9]{12}$/.test(token)) return;
  if (typeof BroadcastChannel !== 'function') return;
  const name = `kesto-people-window-${token}`;
  const channel = new BroadcastChannel(name);
  const received = [];
  channel.onmessage = (event) => received.push(event.data);
  window.__kestoEarlyChannel = { name, channel, received };
  channel.postMessage({ type: 'hello' });
})();
