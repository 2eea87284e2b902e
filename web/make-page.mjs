// Writes the page: the template with the ZIP library, the tool and the
// page's own script written into it, and a Content-Security-Policy that
// allows exactly those scripts and that style, and no connection at all.
//
//   node make-page.mjs --template T --page-script P --zip-library Z --tool J --version V --out HTML
import { createHash } from 'node:crypto';
import { readFileSync, writeFileSync } from 'node:fs';

const args = {};
for (let i = 2; i + 1 < process.argv.length; i += 2) {
  args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
}
for (const name of ['template', 'page-script', 'zip-library', 'tool', 'version', 'out']) {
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
const scripts = [read(args['zip-library']), read(args.tool), read(args['page-script'])];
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
  "img-src 'none'",
  "font-src 'none'",
  "base-uri 'none'",
  "form-action 'none'",
].join('; ');

let page = put(template, '{{CONTENT_SECURITY_POLICY}}', policy);
page = put(page, '{{VERSION}}', args.version);
page = put(page, '{{SCRIPTS}}', scripts.map((script) => `<script>${script}</script>`).join('\n'));
writeFileSync(args.out, page);
