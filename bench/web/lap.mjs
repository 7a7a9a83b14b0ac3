// A lap of a level's clearing in the browser: the game's `--bench-render` run in headless
// Chromium (WebGL 2 through SwiftShader) at 1280×720, as `?level=N&bench-render&quality=Q`,
// RUNS times for each quality step; prints the game's own figures (the frame's work, and the
// frames' spacing as the browser paced them: median, p95, worst) and the medians over the runs.
// Usage: node bench/web/lap.mjs [runs] [level] [qualities...]   (default 3, 5, low medium high)
import { serve, Browser } from '../../tests/web/harness.mjs';

const runs = Number(process.argv[2] || 3);
const level = Number(process.argv[3] || 5);
const qualities = process.argv.length > 4 ? process.argv.slice(4) : ['low', 'medium', 'high'];

async function lap(browser, quality) {
  const page = await browser.open(`?level=${level}&bench-render${quality ? '&quality=' + quality : ''}`,
    { started: false });
  const line = await new Promise((done, fail) => {
    const timer = setTimeout(() => fail(new Error('no lap figures within 4 minutes')), 240000);
    page.on('console', (message) => {
      const text = message.text();
      if (text.startsWith('bench-frames:')) { clearTimeout(timer); done(text); }
    });
  });
  await page.close();
  const figures = line.match(/work median ([\d.]+) p95 ([\d.]+) worst ([\d.]+) ms; paced median ([\d.]+) p95 ([\d.]+) worst ([\d.]+)/);
  return { line, work: figures.slice(1, 4).map(Number), paced: figures.slice(4, 7).map(Number) };
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const server = await serve();
const browser = await Browser.launch(server.url);
try {
  console.log('| quality | paced median ms (fps) | paced p95 ms | paced worst ms | work median ms | work p95 ms | work worst ms |');
  console.log('|---|---|---|---|---|---|---|');
  for (const quality of qualities) {
    const laps = [];
    for (let run = 0; run < runs; ++run) {
      const result = await lap(browser, quality === 'default' ? '' : quality);
      console.error(`${quality} run ${run + 1}: ${result.line}`);
      laps.push(result);
    }
    const m = (pick) => median(laps.map(pick));
    const pacedMedian = m((l) => l.paced[0]);
    console.log(`| ${quality} | ${pacedMedian.toFixed(1)} (${(1000 / pacedMedian).toFixed(1)}) | ${m((l) => l.paced[1]).toFixed(1)} | ` +
      `${m((l) => l.paced[2]).toFixed(1)} | ${m((l) => l.work[0]).toFixed(1)} | ${m((l) => l.work[1]).toFixed(1)} | ${m((l) => l.work[2]).toFixed(1)} |`);
  }
  console.log(`\n${runs} runs each, level ${level}, 1280×720, headless Chromium + SwiftShader; medians of the runs; ` +
    `load average ${(await import('node:os')).loadavg().map((v) => v.toFixed(1)).join(' ')}`);
} finally {
  await browser.dispose();
  server.stop();
}
