// What a phone's player expects of the page: tilt aiming chosen in Settings (and the sensor's
// permission asked on that tap) turning the view through Chromium's sensor override, a buzz on
// each shot but none with the sound at 0, the screen kept awake while a level is played, and a
// "turn your phone" card over a paused game while the phone is held upright.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { tap, prefs, buttonRect, waitStarted, sleep, kWidth, kHeight, useSite } from './harness.mjs';

const site = useSite();

// A phone held sideways: the screen turned 90 degrees from the device's natural (upright) axes.
const kSideways = { width: kWidth, height: kHeight, hasTouch: true, isMobile: true, isLandscape: true };
const kUpright = { width: kHeight, height: kWidth, hasTouch: true, isMobile: true, isLandscape: false };

// Spies put in before the page's own script runs: the sensor's permission (as Safari asks it),
// the vibrator and the wake lock, each call recorded on window.spied.
function spyOnTheDevice() {
  window.spied = { permission: 0, buzzes: [], wakeLocks: [] };
  window.DeviceOrientationEvent.requestPermission = () => {
    window.spied.permission++;
    return Promise.resolve('granted');
  };
  navigator.vibrate = (ms) => { window.spied.buzzes.push(ms); return true; };
  const request = navigator.wakeLock.request.bind(navigator.wakeLock);
  navigator.wakeLock.request = (type) => {
    window.spied.wakeLocks.push(type);
    return request(type);
  };
}

/// The game's page as a sideways phone, the spies in, the sensor overridden (level at rest).
async function openPhone(query = '?ads=off') {
  const page = await site.browser.open(query, { started: false });
  await page.setViewport(kSideways);
  await page.evaluateOnNewDocument(spyOnTheDevice);
  const cdp = await page.createCDPSession();
  await cdp.send('Emulation.setSensorOverrideEnabled',
    { enabled: true, type: 'relative-orientation', metadata: { available: true } });
  await holdPhone(cdp, 'x', 0);
  await page.reload({ waitUntil: 'load' });
  await waitStarted(page);
  return { page, cdp };
}

/// The phone turned `degrees` about one of its own axes from lying flat (a quaternion reading).
function holdPhone(cdp, axis, degrees) {
  const half = (degrees * Math.PI) / 360;
  const quaternion = { x: 0, y: 0, z: 0, w: Math.cos(half) };
  quaternion[axis] = Math.sin(half);
  return cdp.send('Emulation.setSensorOverrideReadings', { type: 'relative-orientation', reading: { quaternion } });
}

const device = (page) => page.evaluate(() => antlerDevice());
const spied = (page) => page.evaluate(() => window.spied);
const view = (page) => page.evaluate(() => antlerDevice().view);

async function startHunt(page) {
  await tap(page, 'Panels Canvas/Mission Briefing/Play Button');
  await page.waitForFunction(() => antlerDevice().tiltLook || !Module.ccall('antler_button_rect', 'string',
    ['string'], ['Panels Canvas/Mission Briefing/Play Button']), { timeout: 10000 });
}

/// A finger on the fire button long enough for one shot.
async function fireOnce(page) {
  const r = await buttonRect(page, 'HUD Canvas/Fire Button');
  await page.touchscreen.touchStart(r.x + r.width / 2, r.y + r.height / 2);
  await sleep(250);
  await page.touchscreen.touchEnd();
  await sleep(1500);
}

// The shortest way between two headings, in degrees.
const turned = (from, to) => ((to - from + 540) % 360) - 180;

test('tilt aiming is off until chosen in Settings, and the tap that chooses it asks for the sensor', async () => {
  const { page } = await openPhone();
  assert.equal((await prefs(page)).TiltAiming ?? 0, 0);
  await tap(page, 'Menu Canvas/MainPanel/Settings Button');
  await page.screenshot({ path: process.env.ANTLER_SHOTS ? `${process.env.ANTLER_SHOTS}/menu-settings.png` : undefined });
  assert.equal((await spied(page)).permission, 0);
  await tap(page, 'Menu Canvas/SettingPanel/Settings Box/TiltAimingToggle');
  assert.equal((await prefs(page)).TiltAiming, 1);
  assert.equal((await spied(page)).permission, 1);
  // Saved as the other settings are: a new visit finds it on.
  await page.waitForFunction(() => window.antlerSyncs > 0, { timeout: 10000 });
  await page.reload({ waitUntil: 'load' });
  await waitStarted(page);
  assert.equal((await prefs(page)).TiltAiming, 1);
  await page.close();
});

test('a tilted phone turns the view while a level is hunted, and not once the setting is off', async () => {
  const { page, cdp } = await openPhone('?ads=off&level=0');
  assert.equal((await device(page)).tiltLook, false, 'tilt is read before the briefing is closed');
  await startHunt(page);
  assert.equal((await device(page)).tiltLook, true);
  // The tilt is look movement as the mouse's: at the Default sensitivity (4) the view turns as
  // far as the phone, at others in proportion.
  const scale = (await prefs(page)).GameSensitivityFinal / 4;
  // Sideways, the phone's own x axis points up the screen and its y axis to the screen's left:
  // turning it right about x is a turn right, tipping its top edge back about y a look up.
  const cases = [
    { axis: 'x', degrees: -20, yaw: 20, pitch: 0 },
    { axis: 'y', degrees: -10, yaw: 0, pitch: 10 },
  ];
  for (const c of cases) {
    await holdPhone(cdp, 'x', 0);
    await sleep(600);
    const [pitch0, yaw0] = await view(page);
    await holdPhone(cdp, c.axis, c.degrees);
    await sleep(600);
    const [pitch1, yaw1] = await view(page);
    const yaw = turned(yaw0, yaw1) / scale;
    // Euler pitch grows downward: looking up is a smaller angle.
    const pitch = -turned(pitch0, pitch1) / scale;
    assert.ok(Math.abs(yaw - c.yaw) < 3, `${c.axis} ${c.degrees}: the view turned ${yaw} degrees, not ${c.yaw}`);
    assert.ok(Math.abs(pitch - c.pitch) < 3, `${c.axis} ${c.degrees}: the view looked up ${pitch} degrees, not ${c.pitch}`);
  }
  await tap(page, 'HUD Canvas/Settings Button');
  assert.equal((await device(page)).tiltLook, false, 'the view turns behind the settings panel');
  await tap(page, 'Panels Canvas/Setting Panel/Tilt Aiming Toggle');
  await page.screenshot({ path: process.env.ANTLER_SHOTS ? `${process.env.ANTLER_SHOTS}/level-settings.png` : undefined });
  assert.equal((await prefs(page)).TiltAiming, 0);
  await tap(page, 'Panels Canvas/Setting Panel/Back Button');
  await holdPhone(cdp, 'x', 0);
  await sleep(600);
  const [, before] = await view(page);
  await holdPhone(cdp, 'x', -20);
  await sleep(600);
  const [, after] = await view(page);
  assert.equal((await device(page)).tiltLook, false);
  assert.ok(Math.abs(turned(before, after)) < 0.5, `the view turned ${turned(before, after)} degrees with tilt off`);
  await page.close();
});

// A new player's sound is at 0 (the store's default): no buzz; the sound slider pulled up in the
// level's Settings, each shot buzzes. The fire button shows with automatic firing off.
test('each shot buzzes, and none does with the sound at 0', async () => {
  const { page } = await openPhone('?ads=off&level=0&manual-fire');
  try {
    await startHunt(page);
    const cases = [{ end: null, buzzes: false }, { end: 'right', buzzes: true }, { end: 'left', buzzes: false }];
    for (const c of cases) {
      if (c.end) {
        await tap(page, 'HUD Canvas/Settings Button');
        const slider = await buttonRect(page, 'Panels Canvas/Setting Panel/Sound Slider');
        // A drag from the middle to past the slider's end, where it holds its end value.
        const y = slider.y + slider.height / 2;
        await page.touchscreen.touchStart(slider.x + slider.width / 2, y);
        await sleep(100);
        await page.touchscreen.touchMove(c.end === 'left' ? slider.x - 40 : slider.x + slider.width + 40, y);
        await sleep(200);
        await page.touchscreen.touchEnd();
        await sleep(400);
        await tap(page, 'Panels Canvas/Setting Panel/Back Button');
      }
      const sound = (await prefs(page)).SoundValue || 0;
      assert.ok(c.buzzes ? sound > 0.9 : sound === 0, `the sound at ${sound} (slider: ${c.end})`);
      const before = (await spied(page)).buzzes.length;
      await fireOnce(page);
      await fireOnce(page);
      const buzzes = (await spied(page)).buzzes.slice(before);
      if (c.buzzes) {
        assert.equal(buzzes.length, 2, `two shots at sound ${sound}, ${buzzes.length} buzzes`);
        assert.ok(buzzes.every((ms) => ms > 0 && ms <= 100), `buzzes of ${buzzes} ms`);
      } else {
        assert.deepEqual(buzzes, [], `buzzes at sound ${sound}`);
      }
    }
  } finally {
    await page.close();
  }
});

test('the screen is kept awake while a level is played, and asked again when the page is seen again', async () => {
  const { page: menu } = await openPhone();
  await sleep(500);
  assert.deepEqual((await spied(menu)).wakeLocks, [], 'the menu keeps the screen awake');
  await menu.close();
  const { page } = await openPhone('?ads=off&level=0');
  await page.waitForFunction(() => window.spied.wakeLocks.length > 0, { timeout: 10000 });
  assert.deepEqual((await spied(page)).wakeLocks, ['screen']);
  assert.equal((await device(page)).screenKeptOn, true);
  // Another tab in front hides this page, and the browser lets its lock go.
  const other = await site.browser.browser.newPage();
  await other.bringToFront();
  await page.waitForFunction(() => document.hidden, { timeout: 5000 });
  await page.bringToFront();
  await page.waitForFunction(() => window.spied.wakeLocks.length > 1, { timeout: 5000 });
  assert.deepEqual((await spied(page)).wakeLocks, ['screen', 'screen']);
  await other.close();
  await page.close();
});

test('held upright, a card asks for the phone to be turned and the game waits under it', async () => {
  const { page } = await openPhone('?ads=off&level=0');
  await startHunt(page);
  const card = () => page.evaluate(() => getComputedStyle(document.getElementById('turn')).display !== 'none');
  assert.equal(await card(), false);
  await page.setViewport(kUpright);
  await page.waitForFunction(() => antlerDevice().paused, { timeout: 5000 });
  assert.equal(await card(), true);
  await page.screenshot({ path: process.env.ANTLER_SHOTS ? `${process.env.ANTLER_SHOTS}/upright.png` : undefined });
  const held = (await device(page)).seconds;
  await sleep(1000);
  assert.equal((await device(page)).seconds, held, 'the game ran on under the card');
  await page.setViewport(kSideways);
  await page.waitForFunction(() => !antlerDevice().paused, { timeout: 5000 });
  assert.equal(await card(), false);
  await sleep(1000);
  assert.ok((await device(page)).seconds > held, 'the game did not go on once turned sideways');
  await page.close();
});

test('the console shows no error or warning', () => {
  assert.deepEqual(site.browser.consoleProblems, []);
});
