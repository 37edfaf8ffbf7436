// The page-side invoke function of the GTK shell, injected at document start before any other
// script: window.__KESTO_HOST__.invoke(command, args) returns a promise of the command's JSON
// result, rejected with the command's error text. Its presence tells the page it runs in the
// desktop host.
(function () {
  'use strict';

  if (window.top !== window.self) return;
  if (window.location.protocol !== 'kesto:' || window.location.hostname !== 'localhost') return;
  var handlers = window.webkit && window.webkit.messageHandlers;
  var handler = handlers && handlers.kesto;
  if (!handler) return;
  var post = handler.postMessage.bind(handler);

  function errorText(error) {
    if (typeof error === 'string') return error;
    if (error && typeof error.message === 'string') return error.message;
    return String(error);
  }

  function invoke(command, args) {
    var sent;
    try {
      sent = post({ command: String(command), args: args === undefined ? {} : args });
    } catch (error) {
      return Promise.reject(errorText(error));
    }
    return Promise.resolve(sent).catch(function (error) {
      throw errorText(error);
    });
  }

  // Not writable or configurable: page scripts cannot swap the channel for their own.
  Object.defineProperty(window, '__KESTO_HOST__', {
    value: Object.freeze({ invoke: invoke }),
    enumerable: false,
    configurable: false,
    writable: false,
  });
})();
