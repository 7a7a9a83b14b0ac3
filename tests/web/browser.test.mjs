// The web build played in headless Chromium: build/web/ served on 127.0.0.1, the page driven
// by touches as a phone's player would, the bot's level read from the page, progress across a
// reload, and a second visit without a network. Run by scripts/web-test.sh after scripts/web.sh.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const site = process.env.ANTLER_WEB_SITE || join(root, 'build', 'web');
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const kWidth = 1280;
const kHeight = 720;

let server;
let base;
let browser;
let profile;
const consoleErrors = [];

function startServer() {
  return new Promise((resolve, reject) => {
    server = spawn('python3', [join(root, 'scripts', 'web', 'serve.py'), '--port', '0', site]);
    server.on('error', reject);
    server.stdout.on('data', (chunk) => {
      const address = String(chunk).match(/http:\/\/127\.0\.0\.1:\d+\//);
      if (address) resolve(address[0]);
    });
  });
}

async function openPage(query = '') {
  const page = await browser.newPage();
  await page.setViewport({ width: kWidth, height: kHeight, hasTouch: true, isMobile: false });
  page.on('console', (message) => {
    if (message.type() === 'error') consoleErrors.push(message.text());
  });
  page.on('pageerror', (error) => consoleErrors.push(String(error)));
  await page.goto(base + query, { waitUntil: 'load' });
  await page.waitForFunction(() => window.Module && Module.calledRun, { timeout: 60000 });
  return page;
}

// The screen rectangle of an active button (its object path), in CSS pixels.
async function buttonRect(page, path) {
  return page.waitForFunction((p) => {
    const text = Module.ccall('antler_button_rect', 'string', ['string'], [p]);
    return text ? JSON.parse(text) : null;
  }, { timeout: 20000 }, path).then((handle) => handle.jsonValue());
}

async function tap(page, path) {
  const r = await buttonRect(page, path);
  await page.touchscreen.tap(r.x + r.width / 2, r.y + r.height / 2);
  await new Promise((done) => setTimeout(done, 500));
}


before(async () => {
  base = await startServer();
  profile = mkdtempSync(join(tmpdir(), 'antler-web-'));
  const args = ['--headless=new', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    `--window-size=${kWidth},${kHeight}`];
  // Chromium refuses its sandbox to root only.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  browser = await puppeteer.launch({ executablePath: chromium, userDataDir: profile, args });
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.kill();
  if (profile) rmSync(profile, { recursive: true, force: true });
});

test('the menu draws, in WebGL 2', async () => {
  const page = await openPage();
  const gl = await page.evaluate(() => {
    const c = document.createElement('canvas').getContext('webgl2');
    return c ? c.getParameter(c.VERSION) : '';
  });
  assert.match(gl, /WebGL 2\.0/);
  await page.waitForFunction(() => document.getElementById('loading').style.display === 'none');
  await new Promise((done) => setTimeout(done, 2000));
  // The picture as raw pixels: sky above, the meadow below, never one flat colour.
  const pixels = await page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const copy = document.createElement('canvas');
    copy.width = 64;
    copy.height = 36;
    const g = copy.getContext('2d');
    g.drawImage(canvas, 0, 0, 64, 36);
    return Array.from(g.getImageData(0, 0, 64, 36).data);
  });
  const mean = [0, 1, 2].map((c) => pixels.filter((_, i) => i % 4 === c).reduce((a, b) => a + b, 0) / (64 * 36));
  let differing = 0;
  for (let i = 0; i < pixels.length; i += 4) {
    if (Math.abs(pixels[i] - mean[0]) + Math.abs(pixels[i + 1] - mean[1]) + Math.abs(pixels[i + 2] - mean[2]) > 60) differing++;
  }
  assert.ok(mean.some((v) => v > 20), `the menu is black (mean ${mean})`);
  assert.ok(differing > 64 * 36 * 0.05, `the menu is one flat colour (${differing} pixels differ)`);
  await page.close();
});

test('touches lead from the menu into level 0', async () => {
  const page = await openPage('?ads=off');
  await tap(page, 'MainPanel/Play Button');
  await tap(page, 'VaultPanel/Play Button');
  await tap(page, 'Level 1 Button');
  await tap(page, 'LevelManagerPanel/Play Button');
  await tap(page, 'Mission Briefing/Play Button');
  const prefs = await page.evaluate(() => antlerPrefs());
  assert.equal(prefs.SelectLevel, 0);
  await page.close();
});

test('the bot wins level 0, and a reload keeps the coins and the unlocked level', async () => {
  const page = await openPage('?level=0&autoplay=hunt');
  await page.waitForFunction(() => window.antlerOutcome, { timeout: 240000 });
  const outcome = await page.evaluate(() => window.antlerOutcome);
  assert.match(outcome, /^outcome=won level=0 /);
  const coins = Number(outcome.match(/coins=(\d+)/)[1]);
  await page.waitForFunction(() => (window.antlerSyncs || 0) > 0, { timeout: 20000 });
  await page.close();

  const again = await openPage();
  const prefs = await again.evaluate(() => antlerPrefs());
  assert.equal(prefs.PlayerCoins, coins);
  assert.ok(prefs.LevelCompletes >= 1, `levels completed: ${prefs.LevelCompletes}`);
  await again.close();
});

test('a second visit starts with no network', async () => {
  const first = await openPage();
  await first.waitForFunction(() => navigator.serviceWorker.controller !== null ||
    navigator.serviceWorker.ready.then(() => true), { timeout: 30000 });
  await first.evaluate(() => navigator.serviceWorker.ready);
  await first.close();
  const page = await browser.newPage();
  await page.setOfflineMode(true);
  await page.goto(base, { waitUntil: 'load' });
  await page.waitForFunction(() => window.Module && Module.calledRun, { timeout: 60000 });
  assert.equal(await page.evaluate(() => navigator.onLine), false);
  await page.close();
});

test('the console shows no error', () => {
  assert.deepEqual(consoleErrors, []);
});
