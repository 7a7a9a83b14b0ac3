// What the browser downloads: the built site within its budget, and scripts/web/serve.py sending
// a file's pre-compressed copy (X.br, X.gz beside X) to a browser that accepts it, under the
// file's own type, and the file itself to one that does not.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync, existsSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { brotliCompressSync, brotliDecompressSync, gzipSync, gunzipSync } from 'node:zlib';
import { serve, site } from './harness.mjs';

// Issue 26's budget: half of what the site weighed before its sounds, navmesh and atlas were
// packed (13.1 MB raw, 5.8 MB gzip-compressed).
const kRawBudget = 7_000_000;
const kGzipBudget = 3_500_000;

let fixture;
let server;
const program = Buffer.from('\0asm'.repeat(5000) + 'the program');
const notes = Buffer.from('plain text, with no copy beside it');

before(async () => {
  fixture = mkdtempSync(join(tmpdir(), 'antler-serve-'));
  writeFileSync(join(fixture, 'game.wasm'), program);
  writeFileSync(join(fixture, 'game.wasm.gz'), gzipSync(program));
  writeFileSync(join(fixture, 'game.wasm.br'), brotliCompressSync(program));
  writeFileSync(join(fixture, 'only.js'), program);
  writeFileSync(join(fixture, 'only.js.gz'), gzipSync(program));
  writeFileSync(join(fixture, 'notes.txt'), notes);
  server = await serve(fixture);
});

after(() => {
  if (server) server.stop();
  if (fixture) rmSync(fixture, { recursive: true, force: true });
});

// The response as it came over the wire: headers and the undecoded body.
function get(url, headers, method = 'GET') {
  return new Promise((resolve, reject) => {
    request(url, { method, headers }, (response) => {
      const chunks = [];
      response.on('data', (c) => chunks.push(c));
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
    }).on('error', reject).end();
  });
}

const decode = { br: brotliDecompressSync, gzip: gunzipSync, undefined: (b) => b };

test('serve.py sends the pre-compressed copy the request accepts, under the type of the file', async () => {
  const cases = [
    { file: 'game.wasm', accept: 'gzip, deflate, br', encoding: 'br', type: 'application/wasm' },
    { file: 'game.wasm', accept: 'gzip', encoding: 'gzip', type: 'application/wasm' },
    { file: 'game.wasm', accept: 'br;q=0, gzip;q=0.8', encoding: 'gzip', type: 'application/wasm' },
    { file: 'game.wasm', accept: 'br;q=0, gzip;q=0', encoding: undefined, type: 'application/wasm' },
    { file: 'game.wasm', accept: 'br;q=nonsense, gzip', encoding: 'gzip', type: 'application/wasm' },
    { file: 'game.wasm', accept: undefined, encoding: undefined, type: 'application/wasm' },
    { file: 'only.js', accept: 'br, gzip', encoding: 'gzip', type: 'text/javascript' },
    { file: 'only.js', accept: 'br', encoding: undefined, type: 'text/javascript' },
    { file: 'notes.txt', accept: 'br, gzip', encoding: undefined, type: 'text/plain', noVariant: true },
  ];
  for (const c of cases) {
    const what = `${c.file} with Accept-Encoding: ${c.accept}`;
    const r = await get(server.url + c.file, c.accept === undefined ? {} : { 'Accept-Encoding': c.accept });
    assert.equal(r.status, 200, what);
    assert.equal(r.headers['content-encoding'], c.encoding, what);
    assert.match(r.headers['content-type'], new RegExp(`^${c.type}`), what);
    assert.equal(Number(r.headers['content-length']), r.body.length, what);
    assert.equal(r.headers.vary, c.noVariant ? undefined : 'Accept-Encoding', `${what}: caches must key on the encoding`);
    const raw = readFileSync(join(fixture, c.file));
    assert.ok(decode[c.encoding](r.body).equals(raw), `${what}: the body decodes to the file`);
    if (c.encoding) assert.ok(r.body.length < raw.length, `${what}: the smaller copy was sent`);
  }
  const head = await get(server.url + 'game.wasm', { 'Accept-Encoding': 'gzip' }, 'HEAD');
  assert.equal(head.headers['content-encoding'], 'gzip');
  assert.equal(head.body.length, 0, 'a HEAD request has no body');
  assert.equal((await get(server.url + 'missing.wasm', { 'Accept-Encoding': 'gzip' })).status, 404);
});

test('the built site is within its download budget, each file with a smaller gzip copy beside it', { skip: !existsSync(join(site, 'index.html')) && 'no build/web: run scripts/web.sh' }, () => {
  let raw = 0;
  let zipped = 0;
  const rows = [];
  for (const name of readdirSync(site)) {
    if (/\.(gz|br)$/.test(name)) continue;
    const size = statSync(join(site, name)).size;
    const gz = existsSync(join(site, `${name}.gz`)) ? statSync(join(site, `${name}.gz`)).size : size;
    if (/\.(wasm|data|js|html)$/.test(name)) {
      assert.ok(gz < size, `${name} has a smaller .gz beside it`);
      assert.ok(gunzipSync(readFileSync(join(site, `${name}.gz`))).equals(readFileSync(join(site, name))),
        `${name}.gz is this build's ${name}`);
    }
    raw += size;
    zipped += gz;
    rows.push(`${name} ${size} ${gz}`);
  }
  assert.ok(raw <= kRawBudget, `the site is ${raw} bytes raw, over ${kRawBudget}:\n${rows.join('\n')}`);
  assert.ok(zipped <= kGzipBudget, `the site is ${zipped} bytes gzip-compressed, over ${kGzipBudget}:\n${rows.join('\n')}`);
});
