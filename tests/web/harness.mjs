// What every browser test file shares: build/web/ served on 127.0.0.1 by scripts/web/serve.py,
// one headless Chromium (WebGL 2 through SwiftShader) with a profile of its own, pages opened as
// a phone's landscape screen with touch, taps on the game's buttons by their object paths, and
// every console error or warning the pages print.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { before, after } from 'node:test';
import puppeteer from 'puppeteer-core';

export const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
export const site = process.env.ANTLER_WEB_SITE || join(root, 'build', 'web');
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
export const kWidth = 1280;
export const kHeight = 720;
export const kChromiumFlags = ['--headless=new', '--use-gl=angle', '--use-angle=swiftshader',
  '--enable-unsafe-swiftshader'];

export const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

/// Serves `folder` (default the built site) on a free port; resolves to { url, stop() }.
export function serve(folder = site, extra = []) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [join(root, 'scripts', 'web', 'serve.py'), '--port', '0', ...extra, folder]);
    server.on('error', reject);
    server.stdout.on('data', (chunk) => {
      const address = String(chunk).match(/http:\/\/127\.0\.0\.1:\d+\//);
      if (address) resolve({ url: address[0], stop: () => server.kill() });
    });
  });
}

/// What the browser says of a library's code and not ours: SDL's audio for the web plays through a
/// ScriptProcessorNode, which Chromium calls deprecated (it still plays in every browser).
const kLibraryWarnings = [/^warn: The ScriptProcessorNode is deprecated\./];

/// A browser with a fresh profile of its own. `consoleProblems` collects every console error and
/// warning of its pages, with the page's address.
export class Browser {
  static async launch(base) {
    const b = new Browser();
    b.base = base;
    b.profile = mkdtempSync(join(tmpdir(), 'antler-web-'));
    await b.start();
    return b;
  }

  async start() {
    const args = [...kChromiumFlags, `--window-size=${kWidth},${kHeight}`];
    // Chromium refuses its sandbox to root only.
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    this.browser = await puppeteer.launch({ executablePath: chromium, userDataDir: this.profile, args });
    this.consoleProblems = this.consoleProblems || [];
  }

  /// Opens the game's page with the address's query (`?level=0&autoplay=hunt`) and waits until
  /// the game runs (with `started: false`, only until the page has loaded).
  async open(query = '', { started = true } = {}) {
    const page = await this.browser.newPage();
    await page.setViewport({ width: kWidth, height: kHeight, hasTouch: true, isMobile: false });
    page.on('console', (message) => {
      if (message.type() !== 'error' && message.type() !== 'warn' && message.type() !== 'warning') return;
      const text = `${message.type()}: ${message.text()}`;
      if (!kLibraryWarnings.some((known) => known.test(text))) this.consoleProblems.push(text);
    });
    page.on('pageerror', (error) => this.consoleProblems.push(`page error: ${error}`));
    await page.goto(this.base + query, { waitUntil: 'load' });
    if (started) await waitStarted(page);
    return page;
  }

  async close() {
    if (this.browser) await this.browser.close();
    this.browser = null;
  }

  async dispose() {
    await this.close();
    rmSync(this.profile, { recursive: true, force: true });
  }
}

/// Waits until the game's first frame has run in `page`.
export async function waitStarted(page, timeout = 60000) {
  await page.waitForFunction(() => window.Module && Module.calledRun && window.antlerFrames > 0, { timeout });
}

/// The screen rectangle of an active UI object (its path from the root, "Menu Canvas/MainPanel/
/// Play Button"), in CSS pixels.
export async function buttonRect(page, path, timeout = 20000) {
  return page.waitForFunction((p) => {
    const text = Module.ccall('antler_button_rect', 'string', ['string'], [p]);
    return text ? JSON.parse(text) : null;
  }, { timeout }, path).then((handle) => handle.jsonValue());
}

/// Taps the middle of an active button with a finger, as a phone's player would.
export async function tap(page, path) {
  const r = await buttonRect(page, path);
  await page.touchscreen.tap(r.x + r.width / 2, r.y + r.height / 2);
  await sleep(400);
}

/// Every preference of the running game.
export const prefs = (page) => page.evaluate(() => antlerPrefs());

/// The picture on screen as mean colour and the share of pixels far from it (taken from a
/// screenshot: the canvas keeps no drawing buffer to copy outside a frame).
export async function screenStats(page) {
  const png = await page.screenshot({ type: 'png', encoding: 'base64' });
  return page.evaluate(async (data) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + data;
    await image.decode();
    const w = 64, h = 36;
    const copy = document.createElement('canvas');
    copy.width = w;
    copy.height = h;
    const g = copy.getContext('2d');
    g.drawImage(image, 0, 0, w, h);
    const pixels = g.getImageData(0, 0, w, h).data;
    const mean = [0, 0, 0];
    for (let i = 0; i < pixels.length; i += 4) for (let c = 0; c < 3; c++) mean[c] += pixels[i + c] / (w * h);
    let differing = 0;
    for (let i = 0; i < pixels.length; i += 4) {
      let d = 0;
      for (let c = 0; c < 3; c++) d += Math.abs(pixels[i + c] - mean[c]);
      if (d > 60) differing++;
    }
    return { mean, differing: differing / (w * h) };
  }, png);
}

/// The site served and one browser for a test file, started before its first test and ended after
/// its last: `site.server` and `site.browser` are there once its tests run.
export function useSite() {
  const site = {};
  before(async () => {
    site.server = await serve();
    site.browser = await Browser.launch(site.server.url);
  });
  after(async () => {
    if (site.browser) await site.browser.dispose();
    if (site.server) site.server.stop();
  });
  return site;
}
