// The web build's start-up in headless Chromium, each measured RUNS times (default 3): the menu's
// first frame after a first visit (from the address entered, the site fetched over loopback),
// the gameplay scene's load (from the level screen's Play tapped to the briefing shown), and the
// menu's first frame on a second visit with no network (from the offline copy).
//   node bench/web/start.mjs [RUNS]        (after scripts/web.sh and scripts/web-test.sh's npm ci)
import { Browser, serve, tap, buttonRect } from '../../tests/web/harness.mjs';

const runs = Number(process.argv[2] || 3);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const firstFrame = (page) => page.evaluate(() => window.antlerFirstFrameMs);

const server = await serve();
const figures = { first: [], load: [], offline: [] };
for (let run = 0; run < runs; run++) {
  const browser = await Browser.launch(server.url);
  const page = await browser.open('?ads=off');
  figures.first.push(await firstFrame(page));
  await tap(page, 'Menu Canvas/MainPanel/Play Button');
  await tap(page, 'Menu Canvas/VaultPanel/Play Button');
  const play = await buttonRect(page, 'Menu Canvas/LevelManagerPanel/Play Button');
  const start = await page.evaluate(() => performance.now());
  await page.touchscreen.tap(play.x + play.width / 2, play.y + play.height / 2);
  await page.waitForFunction(() => Module.ccall('antler_button_rect', 'string', ['string'],
    ['Panels Canvas/Mission Briefing/Play Button']) !== '', { polling: 'raf', timeout: 30000 });
  figures.load.push(await page.evaluate(() => performance.now()) - start);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.close();

  const offline = await browser.browser.newPage();
  await offline.setOfflineMode(true);
  await offline.goto(server.url + '?ads=off', { waitUntil: 'load' });
  await offline.waitForFunction(() => window.antlerFrames > 0, { timeout: 60000 });
  figures.offline.push(await firstFrame(offline));
  await browser.dispose();
}
server.stop();
const row = (name, values) => console.log(`| ${name} | ${values.map((v) => (v / 1000).toFixed(2)).join(', ')} | ${(median(values) / 1000).toFixed(2)} s |`);
console.log(`| what | ${runs} runs (s) | median |`);
console.log('|---|---|---|');
row("the menu's first frame, first visit", figures.first);
row("the gameplay scene's load", figures.load);
row("the menu's first frame, second visit offline", figures.offline);
