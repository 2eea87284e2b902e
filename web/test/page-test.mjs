// The d88cut page in a real browser, as a user would use it: opened from
// disk in headless Chromium, fed images through its file input, every line,
// status and offered extract compared with what the native program gives
// for the same image, byte for byte.
//
//   node page-test.mjs --page build-web/d88cut.html --tool build/d88cut --make-image build/make_image
//                      [--chromium PATH] [--screenshot docs/web-page.png]
//
// It fails if the page asks for anything that is not file:, data: or blob:,
// and if a run offers anything that its own image did not give.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { unzipSync } from 'fflate';
import puppeteer from 'puppeteer-core';

const args = {};
for (let i = 2; i + 1 < process.argv.length; i += 2) {
  args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
}
for (const name of ['page', 'tool', 'make-image']) {
  if (!args[name]) {
    console.error(`page-test.mjs: --${name} is missing`);
    process.exit(2);
  }
}
const EXTRACT_NAMES = ['OP', 'OVER', 'END', 'DEMO1', 'DEMO2'];
const ZIP_NAME = 'd88cut-extracts.zip';
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'd88cut-page-'));
const decoder = new TextDecoder('shift_jis');
let failures = 0;

function fail(message) {
  console.error(`FAIL: ${message}`);
  failures += 1;
}

// The first differing offset and a short hex dump of both sides.
function sameBytes(what, expected, actual) {
  if (Buffer.compare(expected, actual) === 0) {
    return true;
  }
  let at = 0;
  while (at < expected.length && at < actual.length && expected[at] === actual[at]) {
    at += 1;
  }
  const dump = (bytes) => Buffer.from(bytes.subarray(Math.max(0, at - 8), at + 8)).toString('hex');
  fail(`${what}: ${actual.length} bytes against ${expected.length}, first difference at offset ${at}\n` +
       `  expected ${dump(expected)}\n  actual   ${dump(actual)}`);
  return false;
}

function chromium() {
  if (args.chromium) {
    return args.chromium;
  }
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
      const candidate = path.join(dir, name);
      if (fs.existsSync(candidate)) {
        return candidate;
      }
    }
  }
  throw new Error('no chromium on PATH; give --chromium');
}

// The images, made by the project's image maker or here.
function makeImages() {
  const made = (file, ...kind) => {
    const out = path.join(scratch, file);
    const run = spawnSync(args['make-image'], [...kind, out]);
    if (run.status !== 0) {
      throw new Error(`make_image ${kind.join(' ')} failed`);
    }
    return out;
  };
  const written = (file, bytes) => {
    const out = path.join(scratch, file);
    fs.writeFileSync(out, bytes);
    return out;
  };
  // Each group is run in one page, in this order: a run that writes
  // nothing follows one that wrote all five, so that an extract left over
  // from a run would show. The browser stops downloads from one page after
  // about ten, so a group offers no more than that.
  return [
    [
      { what: 'the sample image', file: made('sample.d88', 'standard') },
      { what: 'an empty file', file: written('empty.d88', Buffer.alloc(0)) },
    ],
    [
      { what: 'an image without track 37', file: made('no-track-37.d88', 'without', '37') },
      { what: 'a file that is no D88 image', file: written('notes.txt', Buffer.from('Not a disk image at all.\n'.repeat(200))) },
    ],
    [{ what: 'an image without track 12', file: made('no-track-12.d88', 'without', '12') }],
    [{ what: 'the adversarial image', file: made('adversarial.d88', 'adversarial') }],
  ];
}

// The native program on the image, in a directory of its own: its lines in
// the order written, each stream's bytes, its status and its files.
function native(image) {
  const dir = fs.mkdtempSync(path.join(scratch, 'native-'));
  const name = path.basename(image);
  fs.copyFileSync(image, path.join(dir, name));
  const tool = path.resolve(args.tool);
  const started = process.hrtime.bigint();
  const run = spawnSync(tool, [name], { cwd: dir });
  const elapsed = Number(process.hrtime.bigint() - started) / 1e6;
  const bothDir = fs.mkdtempSync(path.join(scratch, 'both-'));
  fs.copyFileSync(image, path.join(bothDir, name));
  const both = spawnSync('sh', ['-c', 'exec "$0" "$1" 2>&1', tool, name], { cwd: bothDir });
  const files = {};
  for (const extract of EXTRACT_NAMES) {
    const file = path.join(dir, extract);
    if (fs.existsSync(file)) {
      files[extract] = fs.readFileSync(file);
    }
  }
  const lines = (bytes) => decoder.decode(bytes).split('\n').slice(0, -1);
  return { out: lines(run.stdout), err: lines(run.stderr), both: lines(both.stdout), status: run.status, files, elapsed };
}

async function downloaded(dir, name) {
  const file = path.join(dir, name);
  for (let waited = 0; waited < 20000; waited += 50) {
    if (fs.existsSync(file) && !fs.existsSync(`${file}.crdownload`)) {
      return fs.readFileSync(file);
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error(`${name} was not downloaded; the folder holds ${fs.readdirSync(dir).join(', ') || 'nothing'}`);
}

const browser = await puppeteer.launch({
  executablePath: chromium(),
  headless: true,
  userDataDir: fs.mkdtempSync(path.join(scratch, 'profile-')),
  // Without its background services, which this machine's closed network
  // refuses; without the sandbox only where it cannot start, as root.
  args: ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update',
         '--disable-sync', ...(process.getuid?.() === 0 ? ['--no-sandbox'] : [])],
});
try {
  const refused = [];
  const downloads = fs.mkdtempSync(path.join(scratch, 'downloads-'));
  const session = await browser.target().createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  const offeredBefore = new Set();
  let first = true;
  const groups = makeImages();
  for (const group of groups) {
    const page = await browser.newPage();
    page.on('request', (request) => {
      if (!/^(file|data|blob):/.test(request.url())) {
        refused.push(request.url());
      }
    });
    page.on('pageerror', (error) => fail(`the page threw: ${error.message}`));
    await page.goto(pathToFileURL(path.resolve(args.page)).href);
    for (let index = 0; index < group.length; index += 1) {
      const { what, file } = group[index];
      const expected = native(file);
      const input = await page.$('#image');
      const started = Date.now();
      await input.uploadFile(file);
      await page.waitForSelector(`#status[data-run="${index + 1}"]`, { timeout: 120000 });
      const wall = Date.now() - started;

      const lines = await page.$$eval('#console li', (items) =>
        items.map((item) => ({ stream: item.dataset.stream, text: item.querySelector('.line').textContent })));
      const status = Number(await page.$eval('#status', (element) => element.dataset.status));
      const toolMs = Number(await page.$eval('#status', (element) => element.dataset.elapsedMs));
      const links = await page.$$eval('#downloads a', (anchors) =>
        anchors.map((anchor) => ({ name: anchor.download, href: anchor.href, text: anchor.parentElement.textContent })));

      const same = (label, a, b) => {
        if (JSON.stringify(a) !== JSON.stringify(b)) {
          fail(`${what}: ${label}\n  expected ${JSON.stringify(b)}\n  actual   ${JSON.stringify(a)}`);
        }
      };
      same('standard output', lines.filter((l) => l.stream === 'out').map((l) => l.text), expected.out);
      same('standard error', lines.filter((l) => l.stream === 'err').map((l) => l.text), expected.err);
      same('the order of the lines', lines.map((l) => l.text), expected.both);
      same('the exit status', status, expected.status);
      const names = Object.keys(expected.files);
      same('the extracts offered', links.map((l) => l.name), names.length > 0 ? [...names, ZIP_NAME] : []);

      for (const link of links) {
        if (offeredBefore.has(link.href)) {
          fail(`${what}: ${link.name} is still the link of an earlier run`);
        }
        offeredBefore.add(link.href);
        // With the keyboard, as a user who uses no mouse would.
        await page.focus(`#downloads a[download="${link.name}"]`);
        await page.keyboard.press('Enter');
        const bytes = await downloaded(downloads, link.name);
        if (!link.text.includes(`(${bytes.length} bytes`)) {
          fail(`${what}: ${link.name} is not shown with its size: ${link.text}`);
        }
        if (link.name === ZIP_NAME) {
          const entries = unzipSync(new Uint8Array(bytes));
          same(`the entries of ${ZIP_NAME}`, Object.keys(entries), names);
          for (const name of names) {
            sameBytes(`${what}: ${ZIP_NAME}/${name}`, expected.files[name], Buffer.from(entries[name] || []));
          }
        } else {
          sameBytes(`${what}: ${link.name}`, expected.files[link.name], bytes);
        }
        fs.rmSync(path.join(downloads, link.name));
      }
      console.log(`${what}: status ${status}, ${lines.length} lines, ${links.length} downloads; ` +
                  `the tool ran ${toolMs.toFixed(1)} ms in the page (${wall} ms from picking the file to the result), ` +
                  `native ${expected.elapsed.toFixed(1)} ms as a whole process`);
      if (first && args.screenshot) {
        await page.setViewport({ width: 900, height: 1000 });
        await page.screenshot({ path: args.screenshot, fullPage: true });
      }
      first = false;
    }
    await page.close();
  }
  // A second pick 50 ms after the first, and one while a big image is
  // being cut: the page shows and offers exactly one run, the last pick's.
  const image = (what) => groups.flat().find((entry) => entry.what === what).file;
  const twice = [
    ['two picks 50 ms apart', image('the sample image'), image('an image without track 37')],
    ['a pick while a big image is cut', image('the adversarial image'), image('an image without track 12')],
  ];
  for (const [what, earlier, later] of twice) {
    const page = await browser.newPage();
    page.on('pageerror', (error) => fail(`the page threw: ${error.message}`));
    await page.goto(pathToFileURL(path.resolve(args.page)).href);
    const input = await page.$('#image');
    await input.uploadFile(earlier);
    await new Promise((resolve) => setTimeout(resolve, 50));
    await input.uploadFile(later);
    const name = path.basename(later);
    await page.waitForFunction((done) => document.getElementById('busy').textContent === done &&
                                         !document.body.hasAttribute('aria-busy'),
                               { timeout: 120000 }, `Done: ${name}.`);
    // Long enough for an earlier run that was not replaced to show up.
    await new Promise((resolve) => setTimeout(resolve, 500));
    const expected = native(later);
    const failuresBefore = failures;
    const shown = await page.evaluate(() => ({
      name: document.getElementById('image-name').textContent,
      lines: [...document.querySelectorAll('#console .line')].map((line) => line.textContent),
      status: Number(document.getElementById('status').dataset.status),
      image: document.getElementById('status').dataset.image,
      links: [...document.querySelectorAll('#downloads a')].map((anchor) => anchor.parentElement.textContent),
    }));
    const names = Object.keys(expected.files);
    const wanted = {
      name,
      lines: expected.both,
      status: expected.status,
      image: name,
      links: names.map((extract) => `${extract} (${expected.files[extract].length} bytes)`),
    };
    shown.links = shown.links.filter((text) => !text.startsWith(ZIP_NAME));
    if (JSON.stringify(shown) !== JSON.stringify(wanted)) {
      fail(`${what}: the page does not show the last pick's run alone\n  expected ${JSON.stringify(wanted)}\n` +
           `  actual   ${JSON.stringify(shown)}`);
    }
    const zips = await page.$$eval('#downloads a', (anchors) => anchors.filter((a) => a.download.endsWith('.zip')).length);
    if (zips !== (names.length > 0 ? 1 : 0)) {
      fail(`${what}: ${zips} ZIPs offered`);
    }
    if (failures === failuresBefore) {
      console.log(`${what}: the page shows ${name} alone`);
    }
    await page.close();
  }
  if (refused.length > 0) {
    fail(`the page asked for ${refused.join(', ')}`);
  }
} finally {
  await browser.close();
  fs.rmSync(scratch, { recursive: true, force: true });
}
if (failures > 0) {
  console.error(`${failures} failed`);
  process.exit(1);
}
console.log('the page gives the native program\'s lines, status and bytes for every image');
