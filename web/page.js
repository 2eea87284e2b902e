// The page around the tool: it writes the picked image into the tool's
// in-memory file system, runs the tool's own run on it, and shows what the
// console would show and offers the files that the run wrote. Every rule
// of the format and of the run is the tool's; this only shows its results.
// What became of each extract the run hands back as data, row by row, and
// the page words it in its own language; it reads nothing out of the
// tool's messages, which it shows as they are.
'use strict';
(function () {
  // The reader addresses positions below 2^31, and the page holds the whole
  // file in one array.
  const LARGEST_FILE = 2 ** 31;
  const READ_CHUNK = 16 * 1024 * 1024;

  const element = (id) => document.getElementById(id);
  const input = element('image');
  const busy = element('busy');
  const progress = element('progress');
  const result = element('result');
  const consoleList = element('console');
  const status = element('status');
  const downloads = element('downloads');
  const verdict = element('verdict');
  const switcher = element('language');
  const chosen = element('chosen');

  // The page's language: Japanese for a browser that prefers it, English
  // otherwise, and the other one at a click.
  const preferred = (navigator.languages && navigator.languages[0]) || navigator.language || 'en';
  let language = /^ja\b/i.test(preferred) ? 'ja' : 'en';
  const text = (key, ...parts) => {
    const entry = D88CUT_TEXTS[key][language];
    return typeof entry === 'function' ? entry(...parts) : entry;
  };
  // Whatever the page shows is redrawn from its state in the language.
  let redraw = () => {};
  function applyLanguage() {
    document.documentElement.lang = language;
    for (const node of document.querySelectorAll('[data-text]')) {
      node.textContent = text(node.dataset.text);
    }
    for (const node of document.querySelectorAll('[data-label]')) {
      node.setAttribute('aria-label', text(node.dataset.label));
    }
    switcher.textContent = text('otherLanguage');
    switcher.lang = text('otherLanguageCode');
    switcher.setAttribute('aria-label', text('switchLabel'));
    redraw();
  }
  switcher.addEventListener('click', () => {
    language = language === 'ja' ? 'en' : 'ja';
    applyLanguage();
  });

  // What the tool writes on standard output and standard error, line by
  // line in the order written; each line is written in one piece.
  let lines = [];
  const partial = { out: [], err: [] };
  function take(stream, byte) {
    if (byte === null || byte === undefined) {
      return;
    }
    if (byte === 10) {
      lines.push({ stream, bytes: partial[stream].splice(0) });
    } else {
      partial[stream].push(byte & 0xff);
    }
  }
  // The tool's WebAssembly, which the page carries as base64 text.
  const wasmBinary = Uint8Array.from(atob(D88CUT_WASM_BASE64), (c) => c.charCodeAt(0));
  const tool = createD88cut({
    wasmBinary,
    preRun: [(module) => module.FS.init(() => null, (byte) => take('out', byte), (byte) => take('err', byte))],
  });

  // ASCII reads the same in Shift-JIS, so one decoder serves every line.
  const decoder = new TextDecoder('shift_jis');
  let runs = 0;
  let offered = [];
  // The latest pick. A pick that comes while an earlier one is still being
  // read replaces it, so that what the page shows and offers is always
  // one run's, of the file that was picked last.
  let picks = 0;

  function forgetLastRun() {
    for (const url of offered) {
      URL.revokeObjectURL(url);
    }
    offered = [];
    consoleList.replaceChildren();
    downloads.replaceChildren();
    status.textContent = '';
    result.hidden = true;
    verdict.hidden = true;
    redraw = () => {};
  }

  function link(name, bytes) {
    const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    offered.push(url);
    const anchor = document.createElement('a');
    anchor.href = url;
    anchor.download = name;
    anchor.textContent = name;
    return anchor;
  }

  // A system's reason in the page's language where the page knows it, as
  // the tool words it otherwise.
  const reasonText = (reason) => text('reasons')[reason.error] || reason.text;

  // The words of one row: what became of the extract.
  function rowText(row) {
    const limit = row.pastAddressLimit ? text('rowPastLimit') : '';
    switch (row.result) {
      case 'written':
        return text('rowFull', row.size);
      case 'cutShort':
        return text('rowShort', row.size, row.delivered) + limit;
      case 'notFound':
        return text('rowNotFound', row.track, row.sector) + limit;
      case 'notCreated':
        return text('rowNotCreated', reasonText(row.reason));
      case 'writeFailed':
        return text('rowWriteFailed', reasonText(row.reason));
      case 'closeFailed':
        return text('rowCloseFailed', reasonText(row.reason));
      case 'isTheImage':
        return text('rowIsTheImage');
      case 'isStandardOutput':
      case 'isStandardError':
        return text('rowIsAConsoleStream');
      case 'sameAsEarlier':
        return text('rowSameAsEarlier', row.earlier);
      default:
        return text('rowMayBeEarlier', row.earlier, reasonText(row.reason));
    }
  }
  // Only a row written at its full size is offered: whole, or zero past
  // the bytes that could be read, as its row says.
  const offeredRow = (row) => row.result === 'written' || row.result === 'cutShort';

  function show(imageName, outcome, elapsed, texts, files) {
    const exitStatus = outcome.status;
    element('image-name').textContent = imageName;
    // An image that could not be opened gets the tool's fixed Shift-JIS
    // line first on standard error; the page glosses it.
    let glossed = outcome.opened;
    for (const line of texts) {
      const item = document.createElement('li');
      item.dataset.stream = line.stream;
      const span = document.createElement('span');
      span.className = 'line';
      span.textContent = line.text;
      item.append(span);
      if (line.stream === 'err' && !glossed) {
        glossed = true;
        span.lang = 'ja';
        const gloss = document.createElement('span');
        gloss.className = 'gloss';
        gloss.dataset.gloss = 'openFailureMeaning';
        item.append(gloss);
      }
      consoleList.append(item);
    }
    status.dataset.status = String(exitStatus);
    status.dataset.run = String(runs);
    status.dataset.image = imageName;
    status.dataset.elapsedMs = elapsed.toFixed(1);

    const rows = outcome.rows;
    const written = rows.filter((row) => offeredRow(row) && files.has(row.name));
    const zipName = `${imageName.replace(/\.d88$/i, '')}-extracts.zip`;
    let zip = null;
    if (written.length > 0) {
      const contents = {};
      for (const row of written) {
        contents[row.name] = files.get(row.name);
      }
      zip = fflate.zipSync(contents);
    }
    const items = [];
    for (const row of rows) {
      const item = document.createElement('li');
      item.dataset.extract = row.name;
      item.dataset.result = row.result;
      const state = document.createElement('span');
      state.className = 'state';
      if (written.includes(row)) {
        item.append(link(row.name, files.get(row.name)), ': ', state);
      } else {
        state.classList.add('missing');
        item.append(row.name, ': ', state);
      }
      items.push({ state, row });
      downloads.append(item);
    }
    let zipState = null;
    if (zip) {
      const item = document.createElement('li');
      zipState = document.createElement('span');
      zipState.className = 'state';
      item.append(link(zipName, zip), ': ', zipState);
      downloads.append(item);
    }
    // A run that found nothing at all was most likely given another kind of
    // file; one that could not open its image has said so already.
    verdict.hidden = !outcome.opened || rows.some((row) => row.result !== 'notFound');
    redraw = () => {
      status.textContent = text('exitStatus', exitStatus,
        text(exitStatus >= 0 && exitStatus <= 2 ? `status${exitStatus}` : 'statusOther', rows.length));
      for (const gloss of consoleList.querySelectorAll('[data-gloss]')) {
        const meaning = text(gloss.dataset.gloss);
        gloss.textContent = meaning ? ` (“${meaning}”)` : '';
      }
      for (const { state, row } of items) {
        state.textContent = rowText(row);
      }
      verdict.textContent = text('notAnImage', rows.length);
      if (zipState) {
        zipState.textContent = text('zip', zip.length, written.length);
      }
    };
    redraw();
    result.hidden = false;
  }

  // Reads the whole file into one array, showing the share read; throws
  // what the browser throws when it cannot read the file.
  async function readWhole(file, stillWanted) {
    const bytes = new Uint8Array(file.size);
    progress.max = Math.max(file.size, 1);
    progress.value = 0;
    progress.hidden = false;
    let steps = 0;
    for (let at = 0; at < file.size; at += READ_CHUNK) {
      const chunk = new Uint8Array(await file.slice(at, Math.min(at + READ_CHUNK, file.size)).arrayBuffer());
      if (!stillWanted()) {
        return null;
      }
      bytes.set(chunk, at);
      progress.value = at + chunk.length;
      steps += 1;
      progress.dataset.steps = String(steps);
      busy.textContent = text('reading', file.name, Math.floor((100 * (at + chunk.length)) / file.size));
    }
    progress.value = progress.max;
    return bytes;
  }

  function settle(message) {
    busy.textContent = message;
    document.body.removeAttribute('aria-busy');
    input.value = '';
  }

  async function cut(file) {
    if (!file) {
      return;
    }
    picks += 1;
    const pick = picks;
    // The page's own button shows what was picked, as the browser's would.
    chosen.removeAttribute('data-text');
    chosen.textContent = file.name;
    const replaced = () => pick !== picks;
    forgetLastRun();
    progress.hidden = true;
    document.body.setAttribute('aria-busy', 'true');
    if (file.size > LARGEST_FILE) {
      settle(text('tooBig', file.name, file.size));
      return;
    }
    busy.textContent = text('reading', file.name, 0);
    let bytes;
    try {
      bytes = await readWhole(file, () => !replaced());
    } catch (error) {
      if (!replaced()) {
        progress.hidden = true;
        settle(text('unreadable', file.name, (error && error.name) || String(error)));
      }
      return;
    }
    if (bytes === null || replaced()) {
      return;
    }
    busy.textContent = text('cutting', file.name);
    const module = await tool;
    // Let the page show that it is busy before the run takes the thread.
    await new Promise((resolve) => setTimeout(resolve, 20));
    // The run itself takes the thread from start to end, so only while
    // waiting can a later pick come; the later one then runs instead.
    if (replaced()) {
      return;
    }

    runs += 1;
    const directory = `/run${runs}`;
    const { FS } = module;
    FS.mkdir(directory);
    FS.chdir(directory);
    // The image keeps its own name, as in a console; the tool never writes
    // over it, even when it is named like an extract.
    const imageName = file.name;
    FS.writeFile(imageName, bytes, { canOwn: true });
    bytes = null;
    lines = [];
    partial.out = [];
    partial.err = [];
    const started = performance.now();
    module.ccall('d88cut_run', 'number', ['string'], [imageName]);
    const elapsed = performance.now() - started;
    const outcome = JSON.parse(module.ccall('d88cut_outcome', 'string', [], []));
    // What the run wrote: the file of each row that it says it wrote.
    const files = new Map();
    for (const row of outcome.rows.filter(offeredRow)) {
      files.set(row.name, FS.readFile(`${directory}/${row.name}`));
    }
    const entries = FS.readdir(directory).filter((entry) => entry !== '.' && entry !== '..');
    // Nothing of this run stays for the next one.
    for (const entry of entries) {
      FS.unlink(`${directory}/${entry}`);
    }
    FS.chdir('/');
    FS.rmdir(directory);

    const texts = lines.map((line) => ({ stream: line.stream, text: decoder.decode(new Uint8Array(line.bytes)) }));
    show(imageName, outcome, elapsed, texts, files);
    const doneRedraw = redraw;
    redraw = () => {
      doneRedraw();
      busy.textContent = text('done', imageName);
    };
    settle(text('done', imageName));
  }

  input.addEventListener('change', () => cut(input.files[0]));
  // A file dropped anywhere on the page is taken, not opened by the browser.
  document.addEventListener('dragover', (event) => {
    event.preventDefault();
    document.body.classList.add('over');
  });
  document.addEventListener('dragleave', (event) => {
    if (event.relatedTarget === null) {
      document.body.classList.remove('over');
    }
  });
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    document.body.classList.remove('over');
    cut(event.dataTransfer && event.dataTransfer.files[0]);
  });

  element('app').hidden = false;
  switcher.hidden = false;
  applyLanguage();
})();
