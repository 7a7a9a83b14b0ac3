// The page around the game: the address's parameters as the game's options, its storage, the
// first touch (sound, full screen, landscape), the back gesture, the network state, the offline
// cache, and what tests read (the outcome line, the preferences).
'use strict';

// Parameters the page passes on, as ?level=3&autoplay=hunt; everything else in the address is
// ignored, so an address cannot name files or other options.
const kOptions = {
  level: 'value', autoplay: 'value', seed: 'value', scene: 'value', ads: 'value', frames: 'value',
  offline: 'flag', 'debug-overlay': 'flag', 'npc-gizmos': 'flag', 'bench-render': 'flag', 'manual-fire': 'flag',
  quality: 'value',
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

// Progress. The store's file lives in IndexedDB, which saves only asynchronously: a tab closed
// while a sync is on its way would lose what the player has just seen. So every write the game
// makes is also put at once into a journal in localStorage, whose writes the browser keeps from
// the moment setItem returns (it hands them to its own process before the call ends, so a closed
// or crashed tab keeps them). At start, once this tab owns the progress, the file is read in and
// the journal replayed over it (app/web_page.cpp); after each sync of the file the journal drops
// the writes the synced file holds. One tab owns the progress through a Web Lock: a second tab
// waits for it, or takes it over, and the first then stops saving and says so.
const kJournalPrefix = 'antler-ridge-journal/';
const kOwnerLock = 'antler-ridge-progress';
const kTakeOver = 'antler-ridge-take-over';
const storage = { usable: true, owner: false, syncing: false, again: false, committed: 0 };

function refuseStorage() {
  if (!storage.usable) return;
  storage.usable = false;
  showNotice(kStorageRefused);
}

function journalNames() {
  const names = [];
  for (let i = 0; i < localStorage.length; i++) {
    const name = localStorage.key(i);
    if (name && name.startsWith(kJournalPrefix)) names.push(name);
  }
  return names;
}

const journal = {
  // One entry a key: "<write number> <i|f|s> <value>".
  write(write, key, type, value) {
    if (!storage.owner) return;
    try {
      localStorage.setItem(kJournalPrefix + key, write + ' ' + type + ' ' + value);
    } catch (e) {
      refuseStorage();
    }
  },
  // The kept writes, oldest first, as JSON [[key, type, value], ...] for the game to replay.
  pendingText() {
    const entries = [];
    try {
      for (const name of journalNames()) {
        const entry = /^(\d+) ([ifs]) ([\s\S]*)$/.exec(localStorage.getItem(name) || '');
        if (entry) entries.push([Number(entry[1]), name.slice(kJournalPrefix.length), entry[2], entry[3]]);
      }
    } catch (e) {
      refuseStorage();
    }
    entries.sort((a, b) => a[0] - b[0]);
    return JSON.stringify(entries.map((entry) => entry.slice(1)));
  },
  // Drops the entries of the writes up to `covered`: the synced file holds them.
  drop(covered) {
    try {
      for (const name of journalNames()) {
        if (parseInt(localStorage.getItem(name), 10) <= covered) localStorage.removeItem(name);
      }
    } catch (e) {
      refuseStorage();
    }
  },
};

// A card over the page: another tab has the progress.
function showElsewhere(text, action) {
  document.getElementById('elsewhere-text').textContent = text;
  document.getElementById('elsewhere-button').onclick = action;
  document.getElementById('elsewhere').style.display = 'flex';
}

function hideElsewhere() {
  document.getElementById('elsewhere').style.display = 'none';
}

// Resolves once this tab owns the progress: at once where no other tab has it, when the other
// tab closes, or when the player takes it over here.
function claimProgress() {
  return new Promise((owned) => {
    if (!navigator.locks) {
      storage.owner = true;
      owned();
      return;
    }
    const grant = () => {
      if (storage.owner) return undefined;
      storage.owner = true;
      hideElsewhere();
      owned();
      return new Promise(() => {});  // held while the tab lives, or until another takes it
    };
    const waiting = new AbortController();
    const request = (options) => navigator.locks.request(kOwnerLock, options, grant).catch(lostProgress);
    const takeOver = () => {
      waiting.abort();
      request({ steal: true });
    };
    if (sessionStorage.getItem(kTakeOver)) {
      sessionStorage.removeItem(kTakeOver);
      takeOver();
      return;
    }
    request({ signal: waiting.signal });
    setTimeout(() => {
      if (!storage.owner) showElsewhere('Antler Ridge is open in another tab', takeOver);
    }, 1000);
  });
}

// Another tab took the progress over: this one stops, saving nothing more.
function lostProgress() {
  if (!storage.owner) return;  // our own wait, given up to take the progress over
  storage.owner = false;
  if (Module.pauseMainLoop) Module.pauseMainLoop();
  const audio = Module.SDL2 && Module.SDL2.audioContext;
  if (audio) audio.suspend();
  window.antlerStopped = true;
  showElsewhere('Antler Ridge is now played in another tab, and this tab has stopped saving', () => {
    sessionStorage.setItem(kTakeOver, '1');
    location.reload();
  });
}

function mountStorage() {
  addRunDependency('antler-storage');
  claimProgress().then(() => {
    FS.mkdir('/save');
    try {
      FS.mount(IDBFS, {}, '/save');
    } catch (e) {
      refuseStorage();
      removeRunDependency('antler-storage');
      return;
    }
    FS.syncfs(true, (error) => {
      if (error) refuseStorage();
      removeRunDependency('antler-storage');
    });
  });
}

// After each commit of the game's store: the commit covered the writes up to `covered`.
function committed(covered) {
  storage.committed = covered;
}

// One sync at a time; a request during one runs after it.
function syncStorage() {
  if (!storage.usable || !storage.owner) return;
  if (storage.syncing) {
    storage.again = true;
    return;
  }
  storage.syncing = true;
  const covered = storage.committed;
  FS.syncfs(false, (error) => {
    storage.syncing = false;
    if (error) {
      refuseStorage();
      return;
    }
    if (storage.owner) journal.drop(covered);
    window.antlerSyncs = (window.antlerSyncs || 0) + 1;
    if (storage.again) {
      storage.again = false;
      syncStorage();
    }
  });
}

// SDL cancels every touch on the canvas, so that no mouse events are made up from it. A touch
// the browser has already made uncancellable (one that starts while the page is busy drawing)
// cannot be, and Chromium reports each such attempt as an error: ask only where it can be done.
const cancelEvent = Event.prototype.preventDefault;
if (window.TouchEvent) {
  TouchEvent.prototype.preventDefault = function preventDefaultIfCancelable() {
    if (this.cancelable) cancelEvent.call(this);
  };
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
  if (running()) Module._antler_back();
});

const running = () => Module.calledRun && storage.owner;
document.addEventListener('visibilitychange', () => {
  if (running()) Module._antler_page_hidden(document.hidden ? 1 : 0);
});
window.addEventListener('pagehide', () => { if (running()) Module._antler_page_hidden(1); });
window.addEventListener('online', () => { if (Module.calledRun) Module._antler_set_online(1); });
window.addEventListener('offline', () => { if (Module.calledRun) Module._antler_set_online(0); });

// --- the phone's own services --------------------------------------------------------------
// What the game asks of the phone (app/web_page.cpp's DeviceServices): a buzz on each shot, the
// screen kept awake while a level is played, the tilt of the phone as look movement; and what
// the page tells the game: held upright, it waits under the "turn your phone" card.
const phone = { awake: false, lock: null, tilt: false, last: null, tiltAllowed: false };

// Chromium refuses (and warns of) a buzz before the player has touched the page at all.
function vibrate(ms) {
  if (!navigator.vibrate) return;
  if (navigator.userActivation && !navigator.userActivation.hasBeenActive) return;
  navigator.vibrate(ms);
}

// The browser lets a wake lock go whenever the page is hidden: it is asked for again when the
// page is seen and a level is still being played.
async function holdWakeLock() {
  if (!phone.awake || phone.lock || document.hidden || !('wakeLock' in navigator)) return;
  let lock;
  try {
    lock = await navigator.wakeLock.request('screen');
  } catch (e) {
    return;  // refused (a battery saver, a policy): the screen dims as usual
  }
  if (!phone.awake || phone.lock) { lock.release(); return; }
  phone.lock = lock;
  lock.addEventListener('release', () => { if (phone.lock === lock) phone.lock = null; });
}

function keepAwake(on) {
  phone.awake = on;
  if (on) { holdWakeLock(); return; }
  if (phone.lock) { const lock = phone.lock; phone.lock = null; lock.release(); }
}

// The device's rotation (W3C's alpha about z, beta about x, gamma about y, in that order) as a
// matrix whose columns are the device's axes in the world.
function rotationOf(alpha, beta, gamma) {
  const r = Math.PI / 180;
  const [ca, sa, cb, sb, cg, sg] = [Math.cos(alpha * r), Math.sin(alpha * r), Math.cos(beta * r),
    Math.sin(beta * r), Math.cos(gamma * r), Math.sin(gamma * r)];
  return [
    [ca * cg - sa * sb * sg, -cb * sa, ca * sg + cg * sa * sb],
    [cg * sa + ca * sb * sg, ca * cb, sa * sg - ca * cg * sb],
    [-cb * sg, sb, cb * cg],
  ];
}

// The turn from one rotation to the next about the screen's own axes, in degrees: yaw about
// the screen's up (right positive), pitch about its right (up positive). The screen's angle is
// how far the picture is turned from the device's natural (upright) axes.
function screenTurn(from, to, screenAngle) {
  const d = (i, j) => from[0][i] * to[0][j] + from[1][i] * to[1][j] + from[2][i] * to[2][j];
  const wx = (d(2, 1) - d(1, 2)) / 2, wy = (d(0, 2) - d(2, 0)) / 2;
  const a = screenAngle * Math.PI / 180;
  const right = wx * Math.cos(a) - wy * Math.sin(a);
  const up = wx * Math.sin(a) + wy * Math.cos(a);
  return { yaw: -up * 180 / Math.PI, pitch: right * 180 / Math.PI };
}

function screenAngle() {
  if (screen.orientation && typeof screen.orientation.angle === 'number') return screen.orientation.angle;
  return typeof window.orientation === 'number' ? window.orientation : 0;
}

function onOrientation(event) {
  if (event.alpha === null || event.beta === null || event.gamma === null) return;
  const now = rotationOf(event.alpha, event.beta, event.gamma);
  if (phone.last && Module.calledRun) {
    const turn = screenTurn(phone.last, now, screenAngle());
    Module._antler_tilt(turn.yaw, turn.pitch);
  }
  phone.last = now;
}

function tiltLook(on) {
  if (on === phone.tilt) return;
  phone.tilt = on;
  phone.last = null;
  if (on) window.addEventListener('deviceorientation', onOrientation);
  else window.removeEventListener('deviceorientation', onOrientation);
}

// Safari reads the sensor only with the player's leave, asked from a tap. The game asks in the
// frame after the tap on its toggle; where that is already too late, the next tap asks.
function askTiltPermission() {
  const orientation = window.DeviceOrientationEvent;
  if (phone.tiltAllowed || !orientation || typeof orientation.requestPermission !== 'function') return;
  orientation.requestPermission()
    .then((answer) => { phone.tiltAllowed = answer === 'granted'; })
    .catch(() => window.addEventListener('touchend', askTiltPermission, { once: true }));
}

// Upright, the game's sideways screen does not fit: a card asks for the phone to be turned (the
// page's style shows it, from the first paint) and the game waits under it.
const upright = window.matchMedia('(orientation: portrait)');
function showUpright() {
  if (Module.calledRun) Module._antler_page_portrait(upright.matches ? 1 : 0);
}
upright.addEventListener('change', showUpright);
document.addEventListener('visibilitychange', () => { if (!document.hidden) holdWakeLock(); });

window.antlerDevice = () => JSON.parse(UTF8ToString(Module._antler_device_json()));

window.antlerSounds = () => JSON.parse(UTF8ToString(Module._antler_sounds_json()));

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

// The loading screen's bar follows the download of the game's data (the packed assets; the
// program's own download is not reported by the loader).
function showStatus(text) {
  const part = /\((\d+)\/(\d+)\)/.exec(text);
  if (!part) return;
  const percent = Math.round(100 * Number(part[1]) / Math.max(1, Number(part[2])));
  document.getElementById('loading-bar').style.width = percent + '%';
  document.getElementById('loading-track').setAttribute('aria-valuenow', String(percent));
  if (percent >= 100) document.getElementById('loading-text').textContent = 'Starting…';
}

var Module = {
  arguments: gameArguments(location.search),
  setStatus: showStatus,
  canvas: document.getElementById('canvas'),
  print: printed,
  printErr: printedError,
  preRun: [mountStorage],
  onRuntimeInitialized() {
    showStatus('(1/1)');
    showUpright();
  },
  antlerShown() {
    document.getElementById('loading').style.display = 'none';
    window.antlerSoundsAtFirstFrame = window.antlerSounds();  // for the page's tests
  },
  antlerSync: syncStorage,
  antlerCommitted: committed,
  antlerJournal: journal,
  antlerEnded(code) { window.antlerExitCode = code; },
  antlerVibrate: vibrate,
  antlerKeepAwake: keepAwake,
  antlerTiltLook: tiltLook,
  antlerAskTilt: askTiltPermission,
};

// The game's program and data (megabytes) are asked for only once the page's first picture is
// on the screen: on a slow network the page shows itself (the title and the download's bar, or
// the "turn your phone" card) without waiting behind them. The offline copy's download waits
// as long, for the same reason.
let gameStarted = false;
function startGame() {
  if (gameStarted) return;
  gameStarted = true;
  for (const inert of document.getElementById('game-script').content.querySelectorAll('script')) {
    const script = document.createElement('script');
    script.src = inert.getAttribute('src');
    document.body.appendChild(script);
  }
  if ('serviceWorker' in navigator) {
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('no offline copy: ' + e));
  }
}
// The page's first paint is reported once it is on the screen (a browser that does not report
// paints starts the game after its first animation frame). A page opened behind another tab
// paints nothing yet, and starts at once.
function afterFirstPaint(then) {
  if (!window.PerformanceObserver || !(PerformanceObserver.supportedEntryTypes || []).includes('paint')) {
    requestAnimationFrame(() => setTimeout(then, 0));
    return;
  }
  const watch = new PerformanceObserver((list) => {
    if (!list.getEntries().some((e) => e.name === 'first-contentful-paint')) return;
    watch.disconnect();
    setTimeout(then, 0);
  });
  watch.observe({ type: 'paint', buffered: true });
}
if (document.hidden) startGame();
else afterFirstPaint(startGame);
