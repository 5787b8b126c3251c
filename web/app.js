// The page around the game: loading bar, WebGL check, sound on the first touch, the browser's
// back button, settings to storage, photos to the user, shipped pages in a new tab, offline
// play. Nothing here talks to any server but the one the page came from.
'use strict';
(function () {
  const params = new URLSearchParams(location.search);
  const $ = (id) => document.getElementById(id);

  function show(id) {
    for (const panel of ['loading', 'nowebgl', 'ended']) {
      $(panel).classList.toggle('hidden', panel !== id);
    }
  }

  function hasWebGL() {
    try {
      const probe = document.createElement('canvas');
      return !!(probe.getContext('webgl') || probe.getContext('experimental-webgl'));
    } catch (e) {
      return false;
    }
  }

  if (!hasWebGL()) {
    show('nowebgl');
    window.mossgroveFailed = 'no WebGL';
    return;
  }

  // Counts of the input events the page has handled, for tests that drive it.
  window.mossgroveTouchEvents = 0;
  window.mossgroveKeyEvents = 0;
  for (const type of ['touchstart', 'touchmove', 'touchend', 'touchcancel']) {
    window.addEventListener(type, () => ++window.mossgroveTouchEvents, { capture: true, passive: true });
  }
  window.addEventListener('keydown', () => ++window.mossgroveKeyEvents, { capture: true });

  // Browsers keep sound suspended until a touch. Every audio context the game makes is
  // remembered and resumed on the first touch; what it started before plays from there.
  const audioContexts = [];
  const NativeAudioContext = window.AudioContext || window.webkitAudioContext;
  if (NativeAudioContext) {
    const Remembered = function (options) {
      const context = new NativeAudioContext(options);
      audioContexts.push(context);
      return context;
    };
    Remembered.prototype = NativeAudioContext.prototype;
    window.AudioContext = Remembered;
    window.webkitAudioContext = Remembered;
  }
  window.mossgroveAudioStates = () => audioContexts.map((context) => context.state);
  function resumeAudio() {
    for (const context of audioContexts) {
      if (context.state !== 'running') context.resume();
    }
  }
  for (const type of ['touchend', 'mouseup', 'keydown']) {
    window.addEventListener(type, resumeAudio, { capture: true });
  }
  // A hidden page makes no sound (the game pauses its music), so the sound contexts that play
  // stop rendering silence until it is shown again.
  const suspendedWhileHidden = new Set();
  document.addEventListener('visibilitychange', () => {
    for (const context of audioContexts) {
      if (document.hidden && context.state === 'running') {
        suspendedWhileHidden.add(context);
        context.suspend();
      } else if (!document.hidden && suspendedWhileHidden.delete(context)) {
        context.resume();
      }
    }
  });

  function megabytes(bytes) {
    return (bytes / 1e6).toFixed(1);
  }

  function download(blob, name) {
    window.mossgroveDownloads = (window.mossgroveDownloads || 0) + 1;
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  }

  const Module = {
    canvas: $('canvas'),
    mossgroveOptions: {
      fixedClock: params.has('fixed-clock'),
      seed: params.has('seed') ? Number(params.get('seed')) >>> 0 : null,
    },
    print: (text) => console.log(text),
    printErr: (text) => console.log(text),
    setStatus: (text) => {
      const match = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (match) {
        const done = Number(match[1]);
        const total = Number(match[2]);
        $('fill').style.width = (total ? (100 * done) / total : 0) + '%';
        $('progress').textContent = megabytes(done) + ' of ' + megabytes(total) + ' MB';
      }
    },
    onGameStarted: () => {
      show(null);
      window.mossgroveStarted = true;
    },
    onFirstFrameShown: () => {
      window.mossgroveFirstFrameAt = performance.now();
    },
    onNoWebGL: () => {
      show('nowebgl');
      window.mossgroveFailed = 'no WebGL context';
    },
    onGameEnded: () => show('ended'),
    onSettingsStored: (stored) => {
      if (stored) window.mossgroveSettingsStored = (window.mossgroveSettingsStored || 0) + 1;
    },
    // The photo as a phone browser keeps a picture: through the share sheet where files can
    // be shared (it offers the photo album), else as a download of the JPEG.
    offerPhoto: (path) => {
      const name = path.substring(path.lastIndexOf('/') + 1);
      const bytes = Module.FS.readFile(path);
      const file = new File([bytes], name, { type: 'image/jpeg' });
      window.mossgrovePhotos = (window.mossgrovePhotos || []).concat([name]);
      if (navigator.canShare && navigator.canShare({ files: [file] })) {
        navigator.share({ files: [file] }).catch((error) => {
          if (error.name !== 'AbortError') download(file, name);
        });
      } else {
        download(file, name);
      }
    },
    // Pages that ship with the game, in a new tab; the grown-ups' gate comes before this.
    openPage: (path) => {
      const name = path.substring(path.lastIndexOf('/') + 1);
      // With noopener the browser hands back no window to check, so asking is all there is.
      window.open('pages/' + encodeURIComponent(name), '_blank', 'noopener');
      window.mossgrovePagesOpened = (window.mossgrovePagesOpened || []).concat([name]);
      return true;
    },
  };
  window.Module = Module;

  $('again').addEventListener('click', () => location.reload());

  // The browser's back button is the game's back key: one history entry is kept in hand. It
  // is made at the first touch or key, because browsers skip entries that a page added before
  // the user did anything when going back.
  let guarded = false;
  function guardHistory() {
    if (!guarded) {
      guarded = true;
      history.pushState({ mossgrove: true }, '');
    }
  }
  for (const type of ['touchend', 'mouseup', 'keydown']) {
    window.addEventListener(type, guardHistory, { capture: true });
  }
  window.addEventListener('popstate', () => {
    history.pushState({ mossgrove: true }, '');
    if (window.mossgroveStarted) Module.ccall('mossgrove_back', null, [], []);
  });

  // Settings go to storage when they change (the game's side) and when the page is hidden.
  document.addEventListener('visibilitychange', () => {
    if (document.hidden && Module.FS && window.mossgroveStarted) {
      Module.FS.syncfs(false, () => {});
    }
  });

  if ('serviceWorker' in navigator && !params.has('no-offline')) {
    navigator.serviceWorker.register('sw.js').catch((error) => console.log('offline copy: ' + error));
  }

  const script = document.createElement('script');
  script.src = 'mossgrove.js';
  document.body.appendChild(script);
})();
