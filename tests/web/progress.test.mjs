// Progress that outlives the tab: what the player saw bought is there when the tab is closed the
// moment it shows, and of two tabs only one saves, the other told so.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { tap, prefs, waitStarted, useSite } from './harness.mjs';

const site = useSite();

async function botWinsLevel0(page) {
  await page.waitForFunction(() => window.antlerOutcome, { timeout: 240000 });
  const outcome = await page.evaluate(() => window.antlerOutcome);
  assert.match(outcome, /^outcome=won level=0 /);
  return Number(outcome.match(/coins=(\d+)/)[1]);
}

const elsewhere = (page) => page.evaluate(() => {
  const card = document.getElementById('elsewhere');
  return card.style.display === 'flex' ? document.getElementById('elsewhere-text').textContent : '';
});

// What the page's journal holds when a tab opens is made again over the saved file; an entry
// that is not one of ours is left out, and the game starts as it would without it.
test('the journal is made again over the saved file at start, a damaged entry left out', async () => {
  const cases = [
    { entry: '3 i 12abc', coins: 200 },
    { entry: '3 i 777', coins: 777 },
  ];
  for (const c of cases) {
    const page = await site.browser.browser.newPage();
    await page.evaluateOnNewDocument((entry) => {
      if (!sessionStorage.getItem('journal set')) localStorage.setItem('antler-ridge-journal/PlayerCoins', entry);
      sessionStorage.setItem('journal set', '1');
    }, c.entry);
    await page.goto(site.server.url + '?ads=off', { waitUntil: 'load' });
    await waitStarted(page);
    assert.equal((await prefs(page)).PlayerCoins, c.coins, `the journal held "${c.entry}"`);
    await page.close();
  }
});

test('a purchase is kept when the tab is closed the moment it shows', async () => {
  const earned = await botWinsLevel0(await site.browser.open('?level=0&autoplay=hunt&ads=off'));
  for (const page of await site.browser.browser.pages()) if (page.url().startsWith(site.server.url)) await page.close();

  const store = await site.browser.open('?ads=off');
  await tap(store, 'Menu Canvas/MainPanel/Store Button');
  await tap(store, 'Menu Canvas/StorePanel/Next Button');
  const r = await store.evaluate(() => JSON.parse(Module.ccall('antler_button_rect', 'string', ['string'],
    ['Menu Canvas/StorePanel/Buy Button'])));
  await store.touchscreen.tap(r.x + r.width / 2, r.y + r.height / 2);
  // Closed in the frame the game shows the shotgun bought.
  await store.waitForFunction(() => antlerPrefs().Shotgun === 1, { polling: 'raf', timeout: 10000 });
  await store.close();

  const again = await site.browser.open();
  const kept = await prefs(again);
  assert.equal(kept.Shotgun, 1);
  assert.equal(kept.PlayerCoins, earned - 300);
  await again.close();
});

test('a second tab waits, takes over on a tap, and the first then saves nothing', async () => {
  const first = await site.browser.open('?ads=off');
  const second = await site.browser.open('?level=0&autoplay=hunt&ads=off', { started: false });
  await second.waitForFunction(() => document.getElementById('elsewhere').style.display === 'flex', { timeout: 10000 });
  assert.equal(await elsewhere(second), 'Antler Ridge is open in another tab');
  assert.equal(await second.evaluate(() => Module.calledRun === true), false, 'the second tab must not start');

  await second.click('#elsewhere-button');
  await waitStarted(second);
  await first.waitForFunction(() => window.antlerStopped === true, { timeout: 10000 });
  assert.match(await elsewhere(first), /played in another tab/);
  const coins = await botWinsLevel0(second);
  // The first tab closing now must not put its older progress back.
  await first.close();
  await second.close();

  const third = await site.browser.open();
  assert.equal((await prefs(third)).PlayerCoins, coins);
  await third.close();
});

test('the console shows no error or warning', () => {
  assert.deepEqual(site.browser.consoleProblems, []);
});
