// The page's start-up: its first picture painted before the game's program and data are asked
// for, its loading screen following the download until the game's first frame, and the sounds
// decoded a slice at a time after that frame, with none missing: one played before the slices
// reach its clip is in the mix at once, and every clip is decoded in the end.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useSite } from './harness.mjs';

const site = useSite();

test('the page paints before it asks for the game, and its loading screen gives way to the first frame', async () => {
  const page = await site.browser.open();
  const seen = await page.evaluate(() => {
    const paint = performance.getEntriesByName('first-contentful-paint')[0];
    const asked = performance.getEntriesByType('resource')
      .filter((r) => /\/index\.(js|wasm|data)$/.test(r.name))
      .map((r) => ({ file: r.name.split('/').pop(), at: r.startTime }));
    const loading = document.getElementById('loading');
    return {
      paint: paint ? paint.startTime : null,
      asked,
      title: loading.querySelector('h1').textContent,
      bar: document.getElementById('loading-track').getAttribute('aria-valuenow'),
      shown: getComputedStyle(loading).display !== 'none',
    };
  });
  await page.close();
  assert.ok(seen.paint !== null, 'the page painted');
  assert.deepEqual(seen.asked.map((a) => a.file).sort(), ['index.data', 'index.js', 'index.wasm']);
  for (const a of seen.asked) assert.ok(a.at >= seen.paint, `${a.file} asked for at ${a.at} ms, before the paint at ${seen.paint} ms`);
  assert.equal(seen.title, 'Antler Ridge');
  assert.equal(seen.bar, '100', 'the bar full once the data is in');
  assert.equal(seen.shown, false, 'the game shown from its first frame');
});

// What the page reports of the sounds at its first frame and once the slices are done.
async function soundsOf(page, query) {
  const first = await page.evaluate(() => window.antlerSoundsAtFirstFrame);
  assert.ok(first.clips > 40, `${query}: the library's clips (${first.clips})`);
  assert.ok(first.waiting > 0 && first.waiting < first.clips,
    `${query}: at the first frame some clips wait for their slice, the ones played are decoded (${JSON.stringify(first)})`);
  assert.ok(first.voices >= 1, `${query}: the music plays from the first frame (${JSON.stringify(first)})`);
  await page.waitForFunction(() => antlerSounds().waiting === 0, { timeout: 30000 });
  const later = await page.evaluate(() => antlerSounds());
  assert.ok(later.voices >= 1, `${query}: still playing once all are decoded (${JSON.stringify(later)})`);
}

test('a sound played before the slices reach its clip is in the mix, and every clip is decoded in the end', async () => {
  // The menu's music starts in its first frame; the level's sounds in a level entered directly.
  for (const query of ['', '?level=0&autoplay=idle']) {
    const page = await site.browser.open(query);
    // Closed whatever is found: an open page holds the progress, and the next would wait for it.
    try {
      await soundsOf(page, query);
    } finally {
      await page.close();
    }
  }
  assert.deepEqual(site.browser.consoleProblems, []);
});

