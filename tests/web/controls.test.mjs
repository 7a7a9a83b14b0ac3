// The phone's back gesture and a quick key: each opens the pause panel over a running level, even
// when its press and release fall between two of the game's frames.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { tap, buttonRect, useSite } from './harness.mjs';

const site = useSite();

const kResume = 'Panels Canvas/Pause Panel/Resume Button';
const paused = (page) => page.evaluate((p) => Boolean(Module.ccall('antler_button_rect', 'string', ['string'], [p])), kResume);

async function huntRunning() {
  const page = await site.browser.open('?level=0&ads=off');
  await tap(page, 'Panels Canvas/Mission Briefing/Play Button');
  assert.equal(await paused(page), false);
  return page;
}

test('a quick Escape, pressed and released between two frames, opens the pause panel', async () => {
  const page = await huntRunning();
  // Both events in one task of the page: no frame of the game can run between them.
  await page.evaluate(() => {
    for (const type of ['keydown', 'keyup']) {
      window.dispatchEvent(new KeyboardEvent(type, { key: 'Escape', code: 'Escape', keyCode: 27, which: 27, bubbles: true }));
    }
  });
  await buttonRect(page, kResume, 5000);
  await page.close();
});

test('the back gesture opens the pause panel, and the page stays', async () => {
  const page = await huntRunning();
  const address = page.url();
  await page.evaluate(() => history.back());
  await buttonRect(page, kResume, 5000);
  assert.equal(page.url(), address);
  await page.close();
});

test('the console shows no error or warning', () => {
  assert.deepEqual(site.browser.consoleProblems, []);
});
