// The page around the game: the address's parameters as the game's options, its storage, the
// first touch (sound, full screen, landscape), the back gesture, the network state, the offline
// cache, and what tests read (the outcome line, the preferences).
'use strict';

// Parameters the page passes on, as ?level=3&autoplay=hunt; everything else in the address is
// ignored, so an address cannot name files or other options.
const kOptions = {
  level: 'value', autoplay: 'value', seed: 'value', scene: 'value', ads: 'value', frames: 'value',
  offline: 'flag', 'debug-overlay': 'flag', 'npc-gizmos': 'flag', 'bench-render': 'flag', quality: 'value',
};

function gameArguments(search) {
  const args = [];
  for (const [name, value] of new URLSearchParams(search)) {
    const kind = kOptions[name];
    if (kind === 'flag') args.push('--' + name);
    else if (kind === 'value' && value !== '') args.push('--' + name + '=' + value);
    else if (kind === 'value') args.push('--' + name);
  }
  return args;
}

function showNotice(text) {
  const notice = document.getElementById('notice');
  notice.textContent = text;
  notice.style.display = 'block';
}

const kStorageRefused = 'This browser does not let the game keep its progress (private browsing, ' +
  'or no storage left): you can play, but coins and levels are lost when the page closes.';

// The store's folder lives in IndexedDB: read in before the game starts, written back after
// each commit of the game's store and when the page is hidden. One sync at a time; a request
// during one runs after it.
const storage = { usable: true, syncing: false, again: false };

function mountStorage() {
  FS.mkdir('/save');
  try {
    FS.mount(IDBFS, {}, '/save');
  } catch (e) {
    storage.usable = false;
    showNotice(kStorageRefused);
    return;
  }
  addRunDependency('antler-storage');
  FS.syncfs(true, (error) => {
    if (error) {
      storage.usable = false;
      showNotice(kStorageRefused);
    }
    removeRunDependency('antler-storage');
  });
}

function syncStorage() {
  if (!storage.usable) return;
  if (storage.syncing) { storage.again = true; return; }
  storage.syncing = true;
  FS.syncfs(false, (error) => {
    storage.syncing = false;
    if (error) {
      storage.usable = false;
      showNotice(kStorageRefused);
      return;
    }
    window.antlerSyncs = (window.antlerSyncs || 0) + 1;
    if (storage.again) { storage.again = false; syncStorage(); }
  });
}

// The first touch starts the sound (browsers keep it silent until then), and on a phone goes
// full screen in landscape.
function onFirstTouch(event) {
  const audio = Module.SDL2 && Module.SDL2.audioContext;
  if (audio && audio.state === 'suspended') audio.resume();
  if (event.type !== 'touchend') return;
  window.removeEventListener('touchend', onFirstTouch, true);
  const root = document.documentElement;
  if (!document.fullscreenElement && root.requestFullscreen) {
    root.requestFullscreen({ navigationUI: 'hide' })
      .then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock('landscape'))
      .catch(() => {});
  }
}
for (const type of ['touchend', 'mousedown', 'keydown']) window.addEventListener(type, onFirstTouch, true);

// The back gesture steps back through an entry of our own, which is put back each time: the
// game gets its back key and the page stays.
history.pushState({ antler: true }, '');
window.addEventListener('popstate', () => {
  history.pushState({ antler: true }, '');
  if (Module.calledRun) Module._antler_back();
});

document.addEventListener('visibilitychange', () => {
  if (Module.calledRun) Module._antler_page_hidden(document.hidden ? 1 : 0);
});
window.addEventListener('pagehide', () => { if (Module.calledRun) Module._antler_page_hidden(1); });
window.addEventListener('online', () => { if (Module.calledRun) Module._antler_set_online(1); });
window.addEventListener('offline', () => { if (Module.calledRun) Module._antler_set_online(0); });

window.antlerPrefs = () => JSON.parse(UTF8ToString(Module._antler_prefs_json()));

function printed(text) {
  console.log(text);
  if (text.startsWith('outcome=')) {
    window.antlerOutcome = text;
    document.getElementById('outcome').textContent = text;
  }
}

// The game's own log: its errors are the console's errors.
function printedError(text) {
  if (text.startsWith('[error]')) console.error(text);
  else console.log(text);
}

var Module = {
  arguments: gameArguments(location.search),
  canvas: document.getElementById('canvas'),
  print: printed,
  printErr: printedError,
  preRun: [mountStorage],
  onRuntimeInitialized() { document.getElementById('loading').style.display = 'none'; },
  antlerSync: syncStorage,
  antlerEnded(code) { window.antlerExitCode = code; },
};

if ('serviceWorker' in navigator) {
  navigator.serviceWorker.register('sw.js').catch((e) => console.warn('no offline copy: ' + e));
}
