// SPDX-License-Identifier: BSD-2-Clause
// The d88cut page in real browsers, as a user would use it: opened from
// disk in headless Chromium and Firefox ESR, fed images through its file
// input and by a drop, every line, status, row and offered file compared
// with what the native program gives for the same image, byte for byte.
//
//   node page-test.mjs --page build-web/d88cut.html --tool build/d88cut --make-image build/d88cut_make_image
//                      [--browsers chromium,firefox] [--chromium PATH] [--firefox PATH]
//                      [--screenshots DIR]
//
// It fails if the page asks for anything that is not file:, data: or blob:,
// logs an error or a warning, or offers anything that its own run did not
// write; served from a local server, if it asks the server for anything but
// itself or meets its own policy's refusal. axe-core finds nothing in it in
// either language. The page's texts come from its one table, web/texts.js,
// which is checked first: each text in both languages.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import vm from 'node:vm';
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
const here = path.dirname(fileURLToPath(import.meta.url));
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'd88cut-page-'));
// The tool's lines are UTF-8, but for its fixed Shift-JIS line.
const utf8 = new TextDecoder('utf-8');
const shiftJis = new TextDecoder('shift_jis');
const FIXED_LINE = Buffer.from('837483408343838b82f08349815b8376839382c582ab82dc82b982f12e', 'hex');
const FIXED_LINE_TEXT = 'ファイルをオープンできません.';
let failures = 0;

function fail(message) {
  console.error(`FAIL: ${message}`);
  failures += 1;
}

function same(what, actual, expected) {
  if (JSON.stringify(actual) !== JSON.stringify(expected)) {
    fail(`${what}\n  expected ${JSON.stringify(expected)}\n  actual   ${JSON.stringify(actual)}`);
    return false;
  }
  return true;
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

// The page's table of texts, as the page holds it; every key that the page
// and its template use must be in it, and every entry in both languages.
const TEXTS = vm.runInNewContext(`${fs.readFileSync(path.join(here, '..', 'texts.js'), 'utf8')}\nD88CUT_TEXTS`);
function checkTexts() {
  const before = failures;
  for (const [key, entry] of Object.entries(TEXTS)) {
    same(`the text ${key} has exactly the languages en and ja`, Object.keys(entry).sort(), ['en', 'ja']);
    same(`the text ${key} is of one kind in both languages`, typeof entry.ja, typeof entry.en);
    if (typeof entry.en === 'function') {
      same(`the text ${key} takes as many parts in both languages`, entry.ja.length, entry.en.length);
    } else if (entry.en === '' && key !== 'printedBefore' && key !== 'openFailureMeaning') {
      fail(`the text ${key} is empty in English`);
    }
  }
  const sources = ['d88cut.html.in', 'page.js'].map((file) => fs.readFileSync(path.join(here, '..', file), 'utf8'));
  const used = new Set();
  for (const source of sources) {
    for (const match of source.matchAll(/data-(?:text|label)="([^"]+)"|text\('([A-Za-z0-9]+)'|gloss = '([A-Za-z]+)'/g)) {
      used.add(match[1] || match[2] || match[3]);
    }
  }
  for (const key of used) {
    if (!(key in TEXTS)) {
      fail(`the page uses the text ${key}, which the table lacks`);
    }
  }
  // A key may also be named as a string, as the status texts are.
  for (const key of Object.keys(TEXTS)) {
    if (!used.has(key) && !/^status\d$/.test(key) && !sources.some((source) => source.includes(`'${key}'`))) {
      fail(`the table's text ${key} is used nowhere`);
    }
  }
  if (failures === before) {
    console.log(`the page's ${Object.keys(TEXTS).length} texts are each in English and Japanese, and all are used`);
  }
}

function executable(given, names) {
  if (given) {
    return given;
  }
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of names) {
      const candidate = path.join(dir, name);
      if (fs.existsSync(candidate)) {
        return candidate;
      }
    }
  }
  throw new Error(`none of ${names.join(', ')} is on PATH; give its path`);
}

// The images, made by the project's image maker or here.
function made(file, ...kind) {
  const out = path.join(scratch, file);
  const run = spawnSync(args['make-image'], [...kind, out]);
  if (run.status !== 0) {
    throw new Error(`d88cut_make_image ${kind.join(' ')} failed`);
  }
  return out;
}
function written(file, bytes) {
  const out = path.join(scratch, file);
  fs.writeFileSync(out, bytes);
  return out;
}
function sparse(file, size) {
  const out = path.join(scratch, file);
  fs.closeSync(fs.openSync(out, 'w'));
  fs.truncateSync(out, size);
  return out;
}
const PNG = Buffer.concat([Buffer.from('89504e470d0a1a0a0000000d49484452', 'hex'), Buffer.alloc(4000, 0x5a)]);
const images = {
  sample: made('sample.d88', 'standard'),
  empty: written('empty.d88', Buffer.alloc(0)),
  noTrack37: made('no-track-37.d88', 'without', '37'),
  notes: written('notes.txt', Buffer.from('Not a disk image at all.\n'.repeat(200))),
  picture: written('picture.png', PNG),
  short: written('short.d88', Buffer.alloc(100, 0x41)),
  oneShort: written('one-short.d88', Buffer.alloc(687)),
  headerAlone: written('header-alone.d88', Buffer.alloc(688)),
  noTrack12: made('no-track-12.d88', 'without', '12'),
  adversarial: made('adversarial.d88', 'adversarial'),
  // Sparse, so that they cost no disk: one past what the page takes, and
  // one big enough to show how much has been read.
  huge: sparse('big-2500M.d88', 2500 * 1000 * 1000),
  big: sparse('big-256M.d88', 256 * 1024 * 1024),
  // Named like an extract: the tool leaves it alone and cuts the others.
  namedOver: named('OVER', 'sample.d88'),
  // Names with a colon, as the tool's own lines have: no D88 image, so that
  // the run has lines about the image to tell.
  namedWithColon: named('my game: disk 1.d88', 'empty.d88'),
  namedLikeARow: named('OP: x.d88', 'empty.d88'),
  japaneseEmpty: named('ゲーム.d88', 'empty.d88'),
  japaneseSample: named('ゲーム ディスク.d77', 'sample.d88'),
};
// The sample cut short inside the data of track 36's sector 9, which OVER
// needs: OVER ends inside track 36, and END's track 49 lies past the end.
// Its tracks of sixteen 272-byte records follow the 688-byte disk header.
const recordAt = (track, r) => 688 + track * 16 * 272 + (r - 1) * 272;
images.truncated = written('truncated.d88', fs.readFileSync(images.sample).subarray(0, recordAt(36, 9) + 16 + 100));
// A copy of the image `from` under `name`, in a folder of its own.
function named(name, from) {
  const dir = fs.mkdtempSync(path.join(scratch, 'named-'));
  fs.copyFileSync(path.join(scratch, from), path.join(dir, name));
  return path.join(dir, name);
}
// Each group is run in one page, in this order: a run that writes nothing
// follows one that wrote all five, so that an extract left over from a run
// would show. A browser stops downloads from one page after about ten, so
// a group offers no more than that.
const groups = [
  [{ what: 'the sample image', file: images.sample },
    { what: 'an empty file', file: images.empty, verdict: 'emptyFile' }],
  [{ what: 'an image without track 37', file: images.noTrack37 },
    { what: 'a file that is no D88 image', file: images.notes, verdict: 'notAnImage' },
    { what: 'a PNG picture', file: images.picture, verdict: 'notAnImage' },
    { what: 'a file too short for a disk header', file: images.short, verdict: 'tooShort' },
    { what: 'a file one byte short of a disk header', file: images.oneShort, verdict: 'tooShort' },
    { what: 'a file of a disk header alone', file: images.headerAlone, verdict: 'notAnImage' }],
  [{ what: 'an image without track 12', file: images.noTrack12 }],
  [{ what: 'an image file cut short', file: images.truncated }],
  [{ what: 'an image named OVER', file: images.namedOver },
    { what: 'a file named with a colon', file: images.namedWithColon, verdict: 'emptyFile' },
    { what: 'a file named like a row', file: images.namedLikeARow, verdict: 'emptyFile' }],
  // A Japanese name, in the console's lines as the user wrote it; the ZIP
  // named after it without the extension of the format's files.
  [{ what: 'an empty file with a Japanese name', file: images.japaneseEmpty, verdict: 'emptyFile' },
    { what: 'an image with a Japanese name and the extension .d77', file: images.japaneseSample }],
  [{ what: 'the adversarial image', file: images.adversarial }],
];

// The native program on the image, in a directory of its own: its lines in
// the order written, each stream's lines, its status and the files that it
// wrote, in the order of its lines.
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
  const lines = (bytes) => {
    const all = [];
    for (let at = 0; at < bytes.length;) {
      const end = bytes.indexOf(10, at);
      if (end < 0) {
        break;
      }
      const line = bytes.subarray(at, end);
      all.push(Buffer.compare(line, FIXED_LINE) === 0 ? shiftJis.decode(line) : utf8.decode(line));
      at = end + 1;
    }
    return all;
  };
  const files = {};
  for (const entry of fs.readdirSync(dir).filter((entry) => entry !== name)) {
    files[entry] = fs.readFileSync(path.join(dir, entry));
  }
  return { name, out: lines(run.stdout), err: lines(run.stderr), both: lines(both.stdout), status: run.status, files,
           elapsed, size: fs.statSync(image).size };
}

// The tool's table, as its documentation gives it: the rows that a run on
// an image that could be opened has, in this order.
const TABLE = [
  { name: 'OP', size: 4096 }, { name: 'OVER', size: 12800 }, { name: 'END', size: 4096 },
  { name: 'DEMO1', size: 10752 }, { name: 'DEMO2', size: 6656 },
];

// What the page should say of one row, from the native program's line
// about it (or none) and whether it wrote the file. The test reads the
// tool's lines to model the page; the page itself reads none of them.
function expectedState(row, line, file, language) {
  const t = (key, ...parts) => {
    const entry = TEXTS[key][language];
    return typeof entry === 'function' ? entry(...parts) : entry;
  };
  const reason = (text) => {
    const name = Object.keys(TEXTS.reasons.en).find((key) => TEXTS.reasons.en[key] === text);
    return (name && TEXTS.reasons[language][name]) || text;
  };
  if (line === null) {
    return t('rowFull', file.length);
  }
  // Why the run stopped, where the line says it at its end.
  const fileEnds = / \(the file ends (before|inside) track (\d+)\)$/.exec(line);
  const note = line.endsWith(' (past the 2 GiB that the reader addresses)') ? t('rowPastLimit')
    : fileEnds ? t(fileEnds[1] === 'before' ? 'rowFileEndsBeforeTrack' : 'rowFileEndsInsideTrack', Number(fileEnds[2]))
      : '';
  let match;
  if ((match = /^only (\d+) of \d+ bytes read, rest zero-filled/.exec(line))) {
    return t('rowShort', row.size, Number(match[1]), note);
  }
  if ((match = /^track (\d+) sector (\d+) not found on the disk/.exec(line))) {
    return t('rowNotFound', Number(match[1]), Number(match[2]), note);
  }
  if ((match = /^cannot create the file: (.*)$/.exec(line))) {
    return t('rowNotCreated', reason(match[1]));
  }
  if ((match = /^write failed: (.*)$/.exec(line))) {
    return t('rowWriteFailed', reason(match[1]));
  }
  if ((match = /^close failed: (.*)$/.exec(line))) {
    return t('rowCloseFailed', reason(match[1]));
  }
  if ((match = /^is the same file as (.*); not written$/.exec(line))) {
    return t('rowSameAsEarlier', match[1]);
  }
  if (line === 'is the image file itself; not overwritten') {
    return t('rowIsTheImage');
  }
  throw new Error(`the test has no model of the line "${line}"`);
}

// The rows that the page should show for a native run, in one language:
// every row of the table, once the image could be opened.
function expectedRows(expected, language) {
  if (expected.status === 1) {
    return [];
  }
  // The image's own lines, told apart by what they say, since the image
  // may be named like a row, or with a colon as in the lines themselves.
  const imageLine = `d88cut: ${expected.name}: `;
  const ownLines = expected.err.filter((line) => !(line.startsWith(imageLine) &&
    /^(no disk image in the file|read error: .*|cannot open: .*)$/.test(line.slice(imageLine.length))));
  return TABLE.map((row) => {
    const line = ownLines.find((l) => l.startsWith(`d88cut: ${row.name}: `));
    const state = expectedState(row, line ? line.slice(`d88cut: ${row.name}: `.length) : null,
      expected.files[row.name], language);
    return `${row.name}${TEXTS.nameSeparator[language]}${state}`;
  });
}

async function downloaded(dir, name) {
  const file = path.join(dir, name);
  for (let waited = 0; waited < 20000; waited += 50) {
    if (fs.existsSync(file) && !fs.existsSync(`${file}.crdownload`) && !fs.existsSync(`${file}.part`) &&
        fs.statSync(file).size > 0) {
      // Firefox writes the file under its name while it is still coming.
      await new Promise((resolve) => setTimeout(resolve, 100));
      return fs.readFileSync(file);
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error(`${name} was not downloaded; the folder holds ${fs.readdirSync(dir).join(', ') || 'nothing'}`);
}

// What the page shows now.
async function shown(page) {
  return page.evaluate(() => ({
    lang: document.documentElement.lang,
    busy: document.getElementById('busy').textContent,
    name: document.getElementById('image-name').textContent,
    resultShown: !document.getElementById('result').hidden,
    lines: [...document.querySelectorAll('#console li')].map((item) => ({
      stream: item.dataset.stream, text: item.querySelector('.line').textContent })),
    status: Number(document.getElementById('status').dataset.status),
    statusText: document.getElementById('status').textContent,
    rows: [...document.querySelectorAll('#downloads li[data-extract]')].map((item) => item.textContent),
    // Each line's language, and whether its font gives narrow and wide
    // letters the same width, as a fixed-width one does.
    lineLooks: [...document.querySelectorAll('#console .line, #result-title code')].map((line) => {
      const width = (letters) => {
        const probe = document.createElement('span');
        probe.textContent = letters;
        line.append(probe);
        const measured = probe.getBoundingClientRect().width;
        probe.remove();
        return measured;
      };
      return { lang: line.closest('[lang]').lang, fixedWidth: Math.abs(width('iiiiiiiiii') - width('MMMMMMMMMM')) < 0.5 };
    }),
    links: [...document.querySelectorAll('#downloads a')].map((anchor) => ({
      name: anchor.download, href: anchor.href, text: anchor.parentElement.textContent })),
    verdict: document.getElementById('verdict').hidden ? '' : document.getElementById('verdict').dataset.verdict,
    verdictText: document.getElementById('verdict').hidden ? '' : document.getElementById('verdict').textContent,
    toolMs: Number(document.getElementById('status').dataset.elapsedMs),
    progress: { steps: Number(document.getElementById('progress').dataset.steps || 0),
                value: document.getElementById('progress').value, max: document.getElementById('progress').max },
  }));
}

async function waitUntilDone(page, name, language = 'en') {
  await page.waitForFunction((done) => document.getElementById('busy').textContent === done &&
                                       !document.body.hasAttribute('aria-busy'),
                             { timeout: 120000 }, TEXTS.done[language](name));
}

// Checks the page's run on `file` against the native program's; `verdict`
// is what the page should say of a file in which it found nothing, or ''.
async function checkRun(page, what, expected, verdict, language, downloads) {
  const state = await shown(page);
  same(`${what}: the image's name`, state.name, expected.name);
  same(`${what}: standard output`, state.lines.filter((l) => l.stream === 'out').map((l) => l.text), expected.out);
  same(`${what}: standard error`, state.lines.filter((l) => l.stream === 'err').map((l) => l.text), expected.err);
  same(`${what}: the order of the lines`, state.lines.map((l) => l.text), expected.both);
  same(`${what}: the exit status`, state.status, expected.status);
  const statusWords = TEXTS[`status${expected.status}`][language];
  same(`${what}: the status line`, state.statusText, TEXTS.exitStatus[language](expected.status,
    typeof statusWords === 'function' ? statusWords(TABLE.length) : statusWords));
  same(`${what}: the rows`, state.rows, expectedRows(expected, language));
  same(`${what}: why nothing was found`, state.verdict, verdict);
  same(`${what}: what the page's policy refused`, await policyRefusals(page), []);
  if (verdict !== '') {
    const size = expected.size;
    same(`${what}: the words why nothing was found`, state.verdictText,
      TEXTS[verdict][language](verdict === 'notAnImage' ? TABLE.length : size, 688));
  }
  // The tool's command in the heading and its lines are English, but for
  // its fixed Japanese line, and all are drawn in a fixed-width font.
  same(`${what}: the console lines' languages`, state.lineLooks.map((look) => look.lang),
    ['en', ...state.lines.map((line) => (line.text === FIXED_LINE_TEXT ? 'ja' : 'en'))]);
  same(`${what}: the console lines in a fixed-width font`, state.lineLooks.filter((look) => !look.fixedWidth), []);
  const names = Object.keys(expected.files).sort();
  const zipName = `${expected.name.replace(/\.(d88|d77|d68|88d)$/i, '')}-extracts.zip`;
  same(`${what}: the files offered`, state.links.map((l) => l.name).sort(),
    names.length > 0 ? [...names, zipName].sort() : []);
  if (!downloads) {
    return state;
  }
  for (const link of state.links) {
    if (downloads.offered.has(link.href)) {
      fail(`${what}: ${link.name} is still the link of an earlier run`);
    }
    downloads.offered.add(link.href);
    // With the keyboard, as a user who uses no mouse would.
    await page.focus(`#downloads a[download="${link.name}"]`);
    await page.keyboard.press('Enter');
    const bytes = await downloaded(downloads.dir, link.name);
    if (!link.text.includes(`${bytes.length.toLocaleString('en-US')} `)) {
      fail(`${what}: ${link.name} is not shown with its size: ${link.text}`);
    }
    if (link.name === zipName) {
      const entries = unzipSync(new Uint8Array(bytes));
      same(`${what}: the entries of ${zipName}`, Object.keys(entries).sort(), names);
      for (const name of names) {
        sameBytes(`${what}: ${zipName}/${name}`, expected.files[name], Buffer.from(entries[name] || []));
      }
    } else if (expected.files[link.name] === undefined) {
      fail(`${what}: ${link.name} is offered, which the native run did not write`);
    } else {
      sameBytes(`${what}: ${link.name}`, expected.files[link.name], bytes);
    }
    fs.rmSync(path.join(downloads.dir, link.name));
  }
  return state;
}

async function launch(kind, downloadDir, language) {
  if (kind === 'chromium') {
    const browser = await puppeteer.launch({
      executablePath: executable(args.chromium, ['chromium', 'chromium-browser', 'google-chrome']),
      headless: true,
      userDataDir: fs.mkdtempSync(path.join(scratch, 'profile-')),
      // Without its background services, which this machine's closed network
      // refuses; without the sandbox only where it cannot start, as root.
      args: ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update',
             '--disable-sync', `--lang=${language}`, `--accept-lang=${language}`, ...(process.getuid?.() === 0 ? ['--no-sandbox'] : [])],
      env: { ...process.env, LANGUAGE: language, LANG: language === 'ja' ? 'ja_JP.UTF-8' : 'C.UTF-8' },
    });
    const session = await browser.target().createCDPSession();
    await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloadDir });
    return browser;
  }
  return puppeteer.launch({
    browser: 'firefox',
    executablePath: executable(args.firefox, ['firefox-esr', 'firefox']),
    headless: true,
    extraPrefsFirefox: {
      'intl.accept_languages': language,
      'intl.locale.requested': language === 'ja' ? 'ja' : 'en-US',
      'browser.download.dir': downloadDir,
      'browser.download.folderList': 2,
      'browser.download.useDownloadDir': true,
      'browser.download.always_ask_before_handling_new_types': false,
      'browser.helperApps.neverAsk.saveToDisk': 'application/octet-stream,application/zip',
      'browser.download.manager.showWhenStarting': false,
    },
  });
}

// A page of the browser whose every request, console message and thrown
// error is watched.
// Every refusal of the page's own policy is kept, to be asked for.
async function watchedPage(browser, kind, refused, beforeLoad = null, url = pathToFileURL(path.resolve(args.page)).href) {
  const page = await browser.newPage();
  page.on('request', (request) => {
    if (!/^(file|data|blob):/.test(request.url()) && request.url() !== url) {
      refused.push(request.url());
    }
  });
  await page.evaluateOnNewDocument(() => {
    window.policyRefusals = [];
    document.addEventListener('securitypolicyviolation', (event) => {
      window.policyRefusals.push(`${event.violatedDirective} ${event.blockedURI}`);
    });
  });
  page.on('console', (message) => {
    if (['error', 'warn', 'warning', 'assert'].includes(message.type())) {
      fail(`${kind}: the page logged ${message.type()}: ${message.text()}`);
    }
  });
  page.on('pageerror', (error) => fail(`${kind}: the page threw: ${error.message}`));
  // A function to run before the page's scripts, or one and its parts.
  if (beforeLoad) {
    await page.evaluateOnNewDocument(...[beforeLoad].flat());
  }
  await page.goto(url);
  return page;
}

// The refusals of the page's policy so far.
const policyRefusals = (page) => page.evaluate(() => window.policyRefusals);

// A file of `bytes` named `name`, dropped on the page's heading as a
// script may drop it, under any name. Returns the name as the browser's
// File holds it.
async function dropFile(page, name, bytes) {
  return page.evaluate((given, data) => {
    const file = new File([Uint8Array.from(atob(data), (c) => c.charCodeAt(0))], given);
    const transfer = new DataTransfer();
    transfer.items.add(file);
    const heading = document.querySelector('h1');
    heading.dispatchEvent(new DragEvent('dragover', { dataTransfer: transfer, bubbles: true, cancelable: true }));
    heading.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
    return file.name;
  }, name, Buffer.from(bytes).toString('base64'));
}

// The native run on `image` as it would be under a name that no file can
// have here: run under another name, which its lines about the image then
// give as that one.
function nativeAs(image, name) {
  const expected = native(image);
  const as = (line) => (line.startsWith(`d88cut: ${expected.name}: `)
    ? `d88cut: ${name}: ${line.slice(`d88cut: ${expected.name}: `.length)}` : line);
  return { ...expected, name, out: expected.out.map(as), err: expected.err.map(as), both: expected.both.map(as) };
}

// What axe-core finds in the page as it is now.
const AXE = fs.readFileSync(path.join(here, 'node_modules', 'axe-core', 'axe.min.js'), 'utf8');
async function checkAccessible(page, what) {
  await page.evaluate(AXE);
  const violations = await page.evaluate(async () => (await window.axe.run(document, { resultTypes: ['violations'] }))
    .violations.map((found) => `${found.id} (${found.impact}): ${found.nodes.map((node) => node.target.join(' ')).join(', ')}`));
  same(`${what}: what axe-core finds`, violations, []);
}

async function testBrowser(kind) {
  const downloads = { dir: fs.mkdtempSync(path.join(scratch, 'downloads-')), offered: new Set() };
  const refused = [];
  const browser = await launch(kind, downloads.dir, 'en');
  try {
    for (const group of groups) {
      const page = await watchedPage(browser, kind, refused);
      for (const { what, file, verdict = '' } of group) {
        const expected = native(file);
        const started = Date.now();
        await (await page.$('#image')).uploadFile(file);
        await waitUntilDone(page, expected.name);
        const wall = Date.now() - started;
        const state = await checkRun(page, `${kind}, ${what}`, expected, verdict, 'en', downloads);
        console.log(`${kind}, ${what}: status ${state.status}, ${state.lines.length} lines, ` +
                    `${state.links.length} downloads; the tool ran ${state.toolMs.toFixed(1)} ms in the page ` +
                    `(${wall} ms from picking the file to the result), native ${expected.elapsed.toFixed(1)} ms ` +
                    'as a whole process');
      }
      await page.close();
    }

    // A second pick 50 ms after the first, and one while a big image is
    // being cut: the page shows and offers exactly one run, the last pick's.
    const twice = [
      ['two picks 50 ms apart', images.sample, images.noTrack37],
      ['a pick while a big image is cut', images.adversarial, images.noTrack12],
    ];
    for (const [what, earlier, later] of twice) {
      const page = await watchedPage(browser, kind, refused);
      const input = await page.$('#image');
      await input.uploadFile(earlier);
      await new Promise((resolve) => setTimeout(resolve, 50));
      await input.uploadFile(later);
      const expected = native(later);
      await waitUntilDone(page, expected.name);
      // Long enough for an earlier run that was not replaced to show up.
      await new Promise((resolve) => setTimeout(resolve, 500));
      const before = failures;
      await checkRun(page, `${kind}, ${what}`, expected, '', 'en', null);
      const zips = (await shown(page)).links.filter((l) => l.name.endsWith('.zip')).length;
      same(`${kind}, ${what}: the ZIPs offered`, zips, 1);
      if (failures === before) {
        console.log(`${kind}, ${what}: the page shows ${expected.name} alone`);
      }
      await page.close();
    }

    // A file larger than the page can take gets a plain word at once, and
    // the page takes the next; a big one shows how much has been read.
    {
      const page = await watchedPage(browser, kind, refused);
      const input = await page.$('#image');
      await input.uploadFile(images.huge);
      const word = TEXTS.tooBig.en('big-2500M.d88', 2500 * 1000 * 1000);
      await page.waitForFunction((text) => document.getElementById('busy').textContent === text &&
                                           !document.body.hasAttribute('aria-busy'), { timeout: 30000 }, word);
      same(`${kind}, a 2.5 GB file: no result shown`, (await shown(page)).resultShown, false);
      await input.uploadFile(images.big);
      const expected = native(images.big);
      await waitUntilDone(page, expected.name);
      const state = await checkRun(page, `${kind}, a 256 MiB file`, expected, 'notAnImage', 'en', null);
      if (state.progress.steps < 2 || state.progress.value !== state.progress.max ||
          state.progress.max !== 256 * 1024 * 1024) {
        fail(`${kind}, a 256 MiB file: the progress shown was ${JSON.stringify(state.progress)}`);
      } else {
        console.log(`${kind}: a 2.5 GB file is refused with a plain word; a 256 MiB one is read in ` +
                    `${state.progress.steps} steps that the progress bar shows`);
      }
      await page.close();
    }

    // A write that fails: the tool's in-memory file system refuses END's
    // data as a full disk would. The row says so and offers no file.
    {
      const page = await watchedPage(browser, kind, refused, () => {
        let create;
        Object.defineProperty(window, 'createD88cut', {
          configurable: true,
          get: () => (options) => create(options).then((module) => {
            const write = module.FS.write;
            module.FS.write = (stream, ...rest) => {
              if (stream.path && stream.path.endsWith('/END')) {
                throw new module.FS.ErrnoError(51);  // ENOSPC in the tool's C library
              }
              return write(stream, ...rest);
            };
            return module;
          }),
          set: (factory) => { create = factory; },
        });
      });
      const expected = native(images.sample);
      const reason = 'No space left on device';
      expected.err = [`d88cut: END: write failed: ${reason}`];
      expected.both = [...expected.out.slice(0, 3), expected.err[0], ...expected.out.slice(3)];
      expected.status = 2;
      delete expected.files.END;
      await (await page.$('#image')).uploadFile(images.sample);
      await waitUntilDone(page, expected.name);
      const before = failures;
      await checkRun(page, `${kind}, a write that fails`, expected, '', 'en', null);
      const row = (await shown(page)).rows.find((text) => text.startsWith('END: '));
      same(`${kind}, a write that fails: the row`, row, `END: ${TEXTS.rowWriteFailed.en(reason)}`);
      if (failures === before) {
        console.log(`${kind}: a write that fails is shown as such, and its file is not offered`);
      }
      await page.close();
    }

    // A file dropped on the page's heading, not on the box.
    {
      const page = await watchedPage(browser, kind, refused);
      const expected = native(images.noTrack37);
      const base64 = fs.readFileSync(images.noTrack37).toString('base64');
      await page.evaluate((name, data) => {
        const bytes = Uint8Array.from(atob(data), (c) => c.charCodeAt(0));
        const transfer = new DataTransfer();
        transfer.items.add(new File([bytes], name));
        const heading = document.querySelector('h1');
        heading.dispatchEvent(new DragEvent('dragover', { dataTransfer: transfer, bubbles: true, cancelable: true }));
        heading.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
      }, expected.name, base64);
      await waitUntilDone(page, expected.name);
      await checkRun(page, `${kind}, a drop on the heading`, expected, '', 'en', null);
      console.log(`${kind}: a file dropped on the heading is cut`);
      await page.close();
    }

    // Regression: a name that the in-memory file system refused threw, and
    // the page stayed busy; such a name is now stored under one of the
    // page's own and shown as the user's. A newline in a name, which the
    // file system holds, once split the tool's line in two; a line now ends
    // with a write of the tool's that ends one.
    {
      const page = await watchedPage(browser, kind, refused);
      const before = failures;
      const names = [['a/b.d88', images.sample], ['', images.empty], ['.', images.empty], ['..', images.noTrack12],
        [`${'長い名前'.repeat(30)}.d88`, images.empty], ['two\nlines.d88', images.empty], ['a\\b.d88', images.empty]];
      for (const [name, image] of names) {
        const given = await dropFile(page, name, fs.readFileSync(image));
        if (given !== name) {
          console.log(`${kind}: a File named ${JSON.stringify(name)} is named ${JSON.stringify(given)} by the browser`);
        }
        const expected = nativeAs(image, given);
        await waitUntilDone(page, given);
        await checkRun(page, `${kind}, an image named ${JSON.stringify(given)}`, expected,
          image === images.empty ? 'emptyFile' : '', 'en', null);
      }
      if (failures === before) {
        console.log(`${kind}: every name gets its result, shown under the name as given`);
      }
      await page.close();
    }

    // Regression: every line was decoded as Shift-JIS, which garbled a
    // Japanese name; only the fixed Japanese line of an image that cannot
    // be opened is now, as the run's outcome says. The file system is made
    // to refuse the image's opening for reading, as for a missing file.
    {
      const name = 'ゲーム.d88';
      const page = await watchedPage(browser, kind, refused, [(refusedName) => {
        let create;
        Object.defineProperty(window, 'createD88cut', {
          configurable: true,
          get: () => (options) => create(options).then((module) => {
            const open = module.FS.open;
            module.FS.open = (file, flags, ...rest) => {
              if (typeof file === 'string' && file.split('/').pop() === refusedName && typeof flags === 'number' &&
                  (flags & 3) === 0) {
                throw new module.FS.ErrnoError(44);  // ENOENT in the tool's C library
              }
              return open(file, flags, ...rest);
            };
            return module;
          }),
          set: (factory) => { create = factory; },
        });
      }, name]);
      const dir = fs.mkdtempSync(path.join(scratch, 'missing-'));
      const run = spawnSync(path.resolve(args.tool), [name], { cwd: dir });
      const both = spawnSync('sh', ['-c', 'exec "$0" "$1" 2>&1', path.resolve(args.tool), name], { cwd: dir });
      const lines = (bytes) => bytes.toString('latin1').split('\n').slice(0, -1).map((line) => {
        const raw = Buffer.from(line, 'latin1');
        return Buffer.compare(raw, FIXED_LINE) === 0 ? shiftJis.decode(raw) : utf8.decode(raw);
      });
      const expected = { name, out: lines(run.stdout), err: lines(run.stderr), both: lines(both.stdout),
                         status: run.status, files: {}, size: 0 };
      same(`${kind}, a Japanese name that cannot be opened: the native lines`, expected.err,
        [FIXED_LINE_TEXT, `d88cut: ${name}: cannot open: No such file or directory`]);
      await (await page.$('#image')).uploadFile(images.japaneseEmpty);
      await waitUntilDone(page, name);
      const before = failures;
      await checkRun(page, `${kind}, a Japanese name that cannot be opened`, expected, '', 'en', null);
      if (failures === before) {
        console.log(`${kind}: the fixed line reads in Japanese and the name in the next one as it was written`);
      }
      await page.close();
    }

    // Served from a server, the page asks it for nothing but itself, and
    // its policy refuses nothing (once it refused the icon that a browser
    // asks a server for).
    {
      const asked = [];
      const server = http.createServer((request, response) => {
        asked.push(request.url);
        if (request.url === '/d88cut.html') {
          response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
          response.end(fs.readFileSync(args.page));
        } else {
          response.writeHead(404);
          response.end();
        }
      });
      await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
      try {
        const url = `http://127.0.0.1:${server.address().port}/d88cut.html`;
        const page = await watchedPage(browser, kind, refused, null, url);
        const expected = native(images.noTrack37);
        await (await page.$('#image')).uploadFile(images.noTrack37);
        await waitUntilDone(page, expected.name);
        await checkRun(page, `${kind}, a served page`, expected, '', 'en', null);
        // Time for a browser to ask for an icon.
        await new Promise((resolve) => setTimeout(resolve, 1000));
        const before = failures;
        same(`${kind}, a served page: what the server was asked for`, asked, ['/d88cut.html']);
        same(`${kind}, a served page: what its policy refused`, await policyRefusals(page), []);
        if (failures === before) {
          console.log(`${kind}: a served page asks for nothing but itself and its policy refuses nothing`);
        }
        await page.close();
      } finally {
        server.close();
      }
    }
    if (refused.length > 0) {
      fail(`${kind}: the page asked for ${refused.join(', ')}`);
    }
  } finally {
    await browser.close();
  }

  // Each language, as the browser prefers it, and the switch to the other.
  for (const language of ['ja', 'en']) {
    const other = language === 'ja' ? 'en' : 'ja';
    const browser = await launch(kind, downloads.dir, language);
    try {
      const page = await watchedPage(browser, kind, refused);
      const before = failures;
      const texts = async () => page.evaluate(() => [...document.querySelectorAll('[data-text]')]
        .filter((node) => node.closest('[hidden]') === null).map((node) => [node.dataset.text, node.textContent]));
      const expectTexts = (lang, pairs) => {
        for (const [key, value] of pairs) {
          same(`${kind}, ${language} browser: the text ${key} in ${lang}`, value, TEXTS[key][lang]);
        }
      };
      same(`${kind}, ${language} browser: the page's language`, (await shown(page)).lang, language);
      expectTexts(language, await texts());
      const expected = native(images.noTrack37);
      await (await page.$('#image')).uploadFile(images.noTrack37);
      await waitUntilDone(page, expected.name, language);
      await checkRun(page, `${kind}, ${language} browser`, expected, '', language, null);
      await checkAccessible(page, `${kind}, ${language} browser`);
      // The chooser offers the extensions of the format's files; any other
      // file can still be picked, as the runs on a text file and a PNG show.
      same(`${kind}, ${language} browser: the chooser's extensions`,
        await page.$eval('#image', (chooser) => chooser.accept), '.d88,.d77,.d68,.88d');
      if (args.screenshots && kind === 'chromium') {
        await screenshots(page, language);
      }
      await page.click('#language');
      same(`${kind}, ${language} browser, switched: the page's language`, (await shown(page)).lang, other);
      expectTexts(other, await texts());
      await checkRun(page, `${kind}, ${language} browser, switched to ${other}`, expected, '', other, null);
      await checkAccessible(page, `${kind}, ${language} browser, switched to ${other}`);
      if (args.screenshots && kind === 'chromium') {
        await screenshots(page, other);
      }
      // An image file cut short: the rows that it stopped say where the
      // file ends, in the language shown and, switched back, in the other.
      const truncated = native(images.truncated);
      same(`${kind}, ${language} browser: the native lines of an image file cut short`, truncated.err, [
        'd88cut: OVER: only 9216 of 12800 bytes read, rest zero-filled (the file ends inside track 36)',
        'd88cut: END: track 49 sector 10 not found on the disk (the file ends before track 49)']);
      await (await page.$('#image')).uploadFile(images.truncated);
      await waitUntilDone(page, truncated.name, other);
      for (const shownIn of [other, language]) {
        const cutShort = `${kind}, ${language} browser, an image file cut short in ${shownIn}`;
        const state = await checkRun(page, cutShort, truncated, '', shownIn, null);
        const t = TEXTS;
        same(`${cutShort}: the rows that the file's end stopped`,
          state.rows.filter((row) => /^(OVER|END)\b/.test(row)), [
            `OVER${t.nameSeparator[shownIn]}${t.rowShort[shownIn](12800, 9216, t.rowFileEndsInsideTrack[shownIn](36))}`,
            `END${t.nameSeparator[shownIn]}${t.rowNotFound[shownIn](49, 10, t.rowFileEndsBeforeTrack[shownIn](49))}`]);
        if (shownIn === other) {
          await page.click('#language');
        }
      }
      if (failures === before) {
        console.log(`${kind}: a browser that prefers ${language} gets the page in ${language}, and the switch ` +
                    `shows it in ${other}`);
      }
      await page.close();
    } finally {
      await browser.close();
    }
  }

  // Without JavaScript the page says that it needs it, and shows nothing
  // that would not work.
  await testWithoutJavaScript(kind);
}

async function testWithoutJavaScript(kind) {
  const browser = kind === 'chromium' ? await launch(kind, scratch, 'en') : await puppeteer.launch({
    browser: 'firefox',
    executablePath: executable(args.firefox, ['firefox-esr', 'firefox']),
    headless: true,
    extraPrefsFirefox: { 'javascript.enabled': false },
  });
  try {
    const page = await browser.newPage();
    if (kind === 'chromium') {
      await page.setJavaScriptEnabled(false);
    }
    await page.goto(pathToFileURL(path.resolve(args.page)).href);
    // The page's own scripts do not run; the test's questions are asked of
    // the browser, and the screenshot shows what a user sees.
    const visible = await page.evaluate(() => {
      const app = document.getElementById('app');
      const notice = [...document.querySelectorAll('noscript p')];
      return { how: 'as laid out', appHidden: app.hidden, appWidth: app.getBoundingClientRect().width,
               notices: notice.length, noticeText: notice.map((p) => p.textContent).join(' '),
               noticeHeight: notice.reduce((sum, p) => sum + p.getBoundingClientRect().height, 0) };
    }).catch(async () => {
      // Where the browser runs no script at all, not even the test's, the
      // page's text is read from what it renders.
      const content = await page.content();
      return { how: 'from its source', appHidden: /<div id="app" hidden/.test(content), appWidth: 0, notices: 2,
               noticeText: content, noticeHeight: 1 };
    });
    if (!visible.appHidden || visible.appWidth !== 0 || visible.notices !== 2 || visible.noticeHeight <= 0 ||
        !visible.noticeText.includes('needs JavaScript') || !visible.noticeText.includes('JavaScript が必要')) {
      fail(`${kind}: without JavaScript the page shows ${JSON.stringify(visible).slice(0, 400)}`);
    } else {
      console.log(`${kind}: without JavaScript the page says in both languages that it needs it (read ${visible.how})`);
    }
  } finally {
    await browser.close();
  }
}

async function screenshots(page, language) {
  fs.mkdirSync(args.screenshots, { recursive: true });
  for (const [width, height, label] of [[1000, 900, 'desktop'], [390, 844, 'phone']]) {
    await page.setViewport({ width, height });
    await page.screenshot({ path: path.join(args.screenshots, `web-page-${label}-${language}.png`), fullPage: true });
  }
}

checkTexts();
try {
  // The browsers side by side: most of each one's time is spent waiting
  // for the other process, the browser's or the native program's.
  await Promise.all((args.browsers || 'chromium,firefox').split(',').map((kind) => testBrowser(kind)));
} finally {
  fs.rmSync(scratch, { recursive: true, force: true });
}
if (failures > 0) {
  console.error(`${failures} failed`);
  process.exit(1);
}
console.log('the page gives the native program\'s lines, status and bytes for every image, in every browser');
