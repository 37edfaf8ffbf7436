// Window chrome for the host's frameless windows: a title bar with back and forward, the app
// name as a drag area, the window buttons and eight resize handles, drawn in the page's own
// document. The host injects this function expression at document start in the top frame of
// every page and calls it with the product name.
(function (appName) {
  'use strict';

  // Guard: only the top-level document of one of the app's own pages gets a title bar.
  if (window.top !== window.self) return;
  var protocol = window.location.protocol;
  var hostname = window.location.hostname;
  var isLocalPage =
    (protocol === 'kesto:' && hostname === 'localhost') ||
    ((protocol === 'http:' || protocol === 'https:') && hostname === 'kesto.localhost');
  if (!isLocalPage) return;

  var SVG_NS = 'http://www.w3.org/2000/svg';
  var UNAVAILABLE = 'Window control unavailable. Use the desktop window menu.';
  var GLYPHS = {
    back: 'M14 6l-6 6 6 6M8 12h12',
    forward: 'M10 6l6 6-6 6M4 12h12',
    minimize: 'M5 12h14',
    maximize: 'M6 6h12v12H6z',
    restore: 'M8 8h10v10H8zM6 15H4V4h11v2',
    close: 'M6 6l12 12M18 6L6 18',
  };
  var EDGES = ['north', 'south', 'east', 'west', 'north-east', 'north-west', 'south-east', 'south-west'];
  var STATE_REFRESH_MS = 80;

  function noop() {}

  function setIcon(button, glyph) {
    while (button.firstChild) button.removeChild(button.firstChild);
    var svg = document.createElementNS(SVG_NS, 'svg');
    svg.setAttribute('viewBox', '0 0 24 24');
    svg.setAttribute('aria-hidden', 'true');
    var path = document.createElementNS(SVG_NS, 'path');
    path.setAttribute('d', GLYPHS[glyph]);
    svg.appendChild(path);
    button.appendChild(svg);
  }

  function setLabel(button, label) {
    button.setAttribute('aria-label', label);
    button.setAttribute('title', label);
  }

  function append(parent, tag, className) {
    var element = document.createElement(tag);
    element.className = className;
    parent.appendChild(element);
    return element;
  }

  function appendButton(parent, label, glyph, className) {
    var button = append(parent, 'button', className || 'kesto-window-button');
    button.type = 'button';
    setLabel(button, label);
    setIcon(button, glyph);
    return button;
  }

  function mountKestoTitlebar(options) {
    if (document.querySelector('[data-kesto-titlebar]')) return window.__KESTO_TITLEBAR__;

    var root = document.documentElement;
    var header = document.createElement('header');
    header.className = 'kesto-titlebar';
    header.setAttribute('data-kesto-titlebar', '');
    header.setAttribute('aria-label', options.appName + ' window');
    var nav = append(header, 'nav', 'kesto-titlebar-navigation');
    nav.setAttribute('aria-label', 'Window navigation');
    var back = appendButton(nav, 'Back', 'back');
    back.disabled = true;
    var forward = appendButton(nav, 'Forward', 'forward');
    forward.disabled = true;
    var drag = append(header, 'div', 'kesto-titlebar-drag');
    drag.dataset.kestoDrag = '';
    drag.textContent = options.appName;
    var controls = append(header, 'div', 'kesto-window-controls');
    var status = append(header, 'span', 'kesto-window-status');
    status.setAttribute('role', 'status');
    status.textContent = '';
    var minimize = appendButton(controls, 'Minimize window', 'minimize');
    var maximize = appendButton(controls, 'Maximize window', 'maximize');
    var close = appendButton(controls, 'Close window', 'close', 'kesto-window-button kesto-window-close');
    var handles = EDGES.map(function (edge) {
      var handle = append(header, 'div', 'kesto-window-resize kesto-window-resize-' + edge);
      handle.setAttribute('aria-hidden', 'true');
      return { edge: edge, element: handle };
    });

    var navigation = { back: noop, forward: noop };
    var maximized = false;
    var timer;

    function reflect(state) {
      if (!state || typeof state !== 'object' || typeof state.maximized !== 'boolean') return;
      maximized = state.maximized;
      root.setAttribute('data-kesto-maximized', maximized ? 'true' : 'false');
      setLabel(maximize, maximized ? 'Restore window' : 'Maximize window');
      setIcon(maximize, maximized ? 'restore' : 'maximize');
      status.textContent = '';
    }

    function fail() {
      status.textContent = UNAVAILABLE;
    }

    function call(action) {
      setTimeout(function () {
        var result;
        try {
          result = options.invoke(action);
        } catch (error) {
          fail();
          return;
        }
        Promise.resolve(result).then(reflect, fail);
      }, 0);
    }

    minimize.addEventListener('click', function () {
      call('minimize');
    });
    maximize.addEventListener('click', function () {
      call('toggle-maximize');
    });
    close.addEventListener('click', function () {
      call('close');
    });
    back.addEventListener('click', function () {
      navigation.back();
    });
    forward.addEventListener('click', function () {
      navigation.forward();
    });

    drag.addEventListener('mousedown', function (event) {
      if (event.button !== 0) return;
      if (event.target instanceof Element && event.target.closest('button,a,input,[role=tablist]')) return;
      event.preventDefault();
      call(event.detail === 2 ? 'toggle-maximize' : 'drag');
    });

    handles.forEach(function (handle) {
      handle.element.addEventListener('mousedown', function (event) {
        if (event.button !== 0 || maximized) return;
        event.preventDefault();
        call('resize-' + handle.edge);
      });
    });

    // The system can maximize the window too; learn the state once resizing has settled.
    function onResize() {
      clearTimeout(timer);
      timer = setTimeout(function () {
        timer = undefined;
        call('state');
      }, STATE_REFRESH_MS);
    }
    window.addEventListener('resize', onResize);

    // The host reports every change it records; an answer to an earlier call may be older.
    function onHostState(event) {
      reflect(event.detail);
    }
    window.addEventListener('kesto-window-state', onHostState);

    root.setAttribute('data-kesto-desktop', '');
    document.body.insertBefore(header, document.body.firstChild);

    var controller = {
      setNavigation: function (next) {
        navigation = {
          back: typeof next.back === 'function' ? next.back : noop,
          forward: typeof next.forward === 'function' ? next.forward : noop,
        };
        back.disabled = !next.canBack;
        forward.disabled = !next.canForward;
      },
      dispose: function () {
        clearTimeout(timer);
        window.removeEventListener('resize', onResize);
        window.removeEventListener('kesto-window-state', onHostState);
        header.remove();
        root.removeAttribute('data-kesto-desktop');
        delete window.__KESTO_TITLEBAR__;
      },
    };
    window.__KESTO_TITLEBAR__ = controller;
    call('state');
    window.dispatchEvent(new Event('kesto-titlebar-ready'));
    return controller;
  }

  // Close never reaches the host from here: the page saves first, then closes the window itself.
  function invokeAction(action) {
    if (action === 'close') return window.dispatchEvent(new Event('kesto-close-request'));
    return window.__KESTO_HOST__.invoke('kesto_window', { action: action });
  }

  function boot() {
    mountKestoTitlebar({ appName: appName, invoke: invokeAction });
  }

  if (document.readyState === 'loading') {
    document.addEventListener('DOMContentLoaded', boot, { once: true });
  } else {
    boot();
  }
})
