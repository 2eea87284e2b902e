// SPDX-License-Identifier: BSD-2-Clause
// Writes the page: the template with the ZIP library, the tool and the
// page's own script written into it, and a Content-Security-Policy that
// allows exactly those scripts and that style, and no connection at all.
//
//   node make-page.mjs --template T --texts X --page-script P --zip-library Z --tool J --wasm W
//                      --licences 'TITLE=FILE;TITLE=FILE...' --version V --out HTML --licences-out TXT
//                      --zip-module M --zip-time EPOCH --zip-out ZIP
//
// The WebAssembly goes in as base64 text in a script of its own, which the
// page decodes and hands to the tool's glue, so that nothing is fetched.
// The licences of d88cut and of everything the page carries go into the
// page and, as one text file with CR LF line ends, beside it. The release's
// ZIP holds the two, each with the sources' time and mode 0644 and nothing
// of the build's own (no access or change times, no owner), so that it is
// the same bytes from any build.
import { createHash } from 'node:crypto';
import { chmodSync, readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';

const args = {};
for (let i = 2; i + 1 < process.argv.length; i += 2) {
  args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
}
for (const name of ['template', 'texts', 'page-script', 'zip-library', 'tool', 'wasm', 'licences', 'version', 'out',
                    'licences-out', 'zip-module', 'zip-time', 'zip-out']) {
  if (!args[name]) {
    console.error(`make-page.mjs: --${name} is missing`);
    process.exit(2);
  }
}

const read = (path) => readFileSync(path, 'utf8');
const digest = (text) => `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`;
// Text is put in without replacement patterns, which `$` would start.
const put = (text, mark, value) => text.split(mark).join(value);

const template = read(args.template);
const wasm = `const D88CUT_WASM_BASE64 = '${readFileSync(args.wasm).toString('base64')}';`;
const scripts = [read(args['zip-library']), read(args.tool), wasm, read(args.texts), read(args['page-script'])];
for (const script of scripts) {
  if (/<\/script/i.test(script)) {
    console.error('make-page.mjs: a script holds "</script", which would end it early');
    process.exit(1);
  }
}
const style = template.match(/<style>([\s\S]*?)<\/style>/)[1];
const policy = [
  "default-src 'none'",
  `script-src ${scripts.map(digest).join(' ')} 'wasm-unsafe-eval'`,
  `style-src ${digest(style)}`,
  "connect-src 'none'",
  // The page's icon alone, which is in the page; without one a served page
  // would ask its server for /favicon.ico.
  "img-src data:",
  "font-src 'none'",
  "base-uri 'none'",
  "form-action 'none'",
].join('; ');

const escape = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
const licences = args.licences.split(';').map((pair) => {
  const at = pair.indexOf('=');
  return { title: pair.slice(0, at), text: read(pair.slice(at + 1)).replace(/\r\n/g, '\n').trimEnd() };
});
const licenceHtml = licences.map(({ title, text }) => `<h3>${escape(title)}</h3>\n<pre>${escape(text)}</pre>`).join('\n');
const rule = '-'.repeat(72);
const licenceText = licences.map(({ title, text }) => `${title}\n${rule}\n\n${text}\n`).join('\n\n');
// Mode 0644 whatever the umask, as the web ZIP carries it.
const write = (file, text) => {
  writeFileSync(file, text);
  chmodSync(file, 0o644);
};
write(args['licences-out'], licenceText.replace(/\n/g, '\r\n'));

let page = put(template, '{{CONTENT_SECURITY_POLICY}}', policy);
page = put(page, '{{LICENCES}}', licenceHtml);
page = put(page, '{{VERSION}}', args.version);
page = put(page, '{{SCRIPTS}}', scripts.map((script) => `<script>${script}</script>`).join('\n'));
write(args.out, page);

// A ZIP stores local time: the time zone is made UTC, which the release's
// time is given in, before any date is taken apart.
process.env.TZ = 'UTC';
const { zipSync } = createRequire(import.meta.url)(args['zip-module']);
const entry = (text) => [new TextEncoder().encode(text), {
  mtime: new Date(Number(args['zip-time']) * 1000),
  os: 3,  // Unix, so that the mode below is read as one
  attrs: 0o100644 << 16,
}];
const zip = zipSync({
  'd88cut.html': entry(page),
  'LICENSE.txt': entry(licenceText.replace(/\n/g, '\r\n')),
}, { level: 9 });
writeFileSync(args['zip-out'], zip);
chmodSync(args['zip-out'], 0o644);
