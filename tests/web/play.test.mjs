// The web build played as a phone's player would: the menu drawn, touches from the menu into a
// level, the bot's win read from the page, and a second visit without a network.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { tap, prefs, screenStats, sleep, useSite } from './harness.mjs';

const site = useSite();

test('the menu draws, in WebGL 2', async () => {
  const page = await site.browser.open();
  const gl = await page.evaluate(() => {
    const c = document.createElement('canvas').getContext('webgl2');
    return c ? c.getParameter(c.VERSION) : '';
  });
  assert.match(gl, /WebGL 2\.0/);
  await sleep(2000);
  // Sky above, the meadow below, never one flat colour.
  const { mean, differing } = await screenStats(page);
  assert.ok(mean.some((v) => v > 20), `the menu is black (mean ${mean})`);
  assert.ok(differing > 0.05, `the menu is one flat colour (${differing} of the pixels differ)`);
  await page.close();
});

test('touches lead from the menu into level 0', async () => {
  const page = await site.browser.open('?ads=off');
  await tap(page, 'Menu Canvas/MainPanel/Play Button');
  await tap(page, 'Menu Canvas/VaultPanel/Play Button');
  await tap(page, 'Menu Canvas/LevelManagerPanel/Level 1 Button');
  await tap(page, 'Menu Canvas/LevelManagerPanel/Play Button');
  await tap(page, 'Panels Canvas/Mission Briefing/Play Button');
  assert.equal((await prefs(page)).SelectLevel, 0);
  // The briefing confirmed, the hunt runs: the briefing is gone.
  await page.waitForFunction(() => !Module.ccall('antler_button_rect', 'string', ['string'],
    ['Panels Canvas/Mission Briefing/Play Button']), { timeout: 10000 });
  await page.close();
});

test('the bot wins level 0, and a reload keeps the coins and the unlocked level', async () => {
  const page = await site.browser.open('?level=0&autoplay=hunt');
  await page.waitForFunction(() => window.antlerOutcome, { timeout: 240000 });
  const outcome = await page.evaluate(() => window.antlerOutcome);
  assert.match(outcome, /^outcome=won level=0 /);
  const coins = Number(outcome.match(/coins=(\d+)/)[1]);
  await page.close();

  const again = await site.browser.open();
  const kept = await prefs(again);
  assert.equal(kept.PlayerCoins, coins);
  assert.ok(kept.LevelCompletes >= 1, `levels completed: ${kept.LevelCompletes}`);
  await again.close();
});

test('a second visit starts with no network', async () => {
  const first = await site.browser.open();
  await first.evaluate(() => navigator.serviceWorker.ready);
  await first.close();
  const page = await site.browser.browser.newPage();
  await page.setOfflineMode(true);
  await page.goto(site.server.url, { waitUntil: 'load' });
  await page.waitForFunction(() => window.Module && Module.calledRun && window.antlerFrames > 0, { timeout: 60000 });
  assert.equal(await page.evaluate(() => navigator.onLine), false);
  await page.close();
});

test('the console shows no error or warning', () => {
  assert.deepEqual(site.browser.consoleProblems, []);
});
