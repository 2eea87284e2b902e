// The page around the tool: it writes the picked image into the tool's
// in-memory file system, runs the tool's own run on it, and shows what the
// console would show and offers the files that the run wrote. Every rule
// of the format and of the run is the tool's; this only shows its results,
// and knows nothing of the tool's table: the extracts are whatever the run
// printed lines for and wrote.
'use strict';
(function () {
  // The open-failure message, which the tool writes in Shift-JIS.
  const OPEN_FAILURE = '\u30D5\u30A1\u30A4\u30EB\u3092\u30AA\u30FC\u30D7\u30F3\u3067\u304D\u307E\u305B\u3093.';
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

  // The files that the run wrote, one row each in the order of the lines
  // that the run printed for them, and a row for each that it named in a
  // line but did not write. A name is the subject of a "cutting ... NAME"
  // line or of a "d88cut: NAME: ..." line that is not about the image or
  // standard output.
  function rowsOf(imageName, texts, files) {
    const rows = new Map();
    const row = (name) => {
      if (!rows.has(name)) {
        rows.set(name, { name, lines: [], read: null });
      }
      return rows.get(name);
    };
    for (const line of texts) {
      const cutting = /^cutting \.\.\. (.*)$/.exec(line.text);
      const subject = /^d88cut: (.*?): (.*)$/.exec(line.text);
      if (cutting) {
        row(cutting[1]);
      } else if (subject && subject[1] !== imageName && subject[1] !== 'standard output') {
        const entry = row(subject[1]);
        entry.lines.push(line.text);
        const short = /^only (\d+) of (\d+) bytes read/.exec(subject[2]);
        if (short) {
          entry.read = Number(short[1]);
        }
      }
    }
    // A file written without any line, which the tool never does, is
    // still offered.
    for (const name of files.keys()) {
      row(name);
    }
    return [...rows.values()];
  }

  function show(imageName, exitStatus, elapsed, texts, files) {
    element('image-name').textContent = imageName;
    for (const line of texts) {
      const item = document.createElement('li');
      item.dataset.stream = line.stream;
      const span = document.createElement('span');
      span.className = 'line';
      span.textContent = line.text;
      item.append(span);
      if (line.stream === 'err' && line.text === OPEN_FAILURE) {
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

    const rows = rowsOf(imageName, texts, files);
    const written = rows.filter((entry) => files.has(entry.name));
    const zipName = `${imageName.replace(/\.d88$/i, '')}-extracts.zip`;
    let zip = null;
    if (written.length > 0) {
      const contents = {};
      for (const entry of written) {
        contents[entry.name] = files.get(entry.name);
      }
      zip = fflate.zipSync(contents);
    }
    const items = [];
    for (const entry of rows) {
      const item = document.createElement('li');
      item.dataset.extract = entry.name;
      const state = document.createElement('span');
      state.className = 'state';
      if (files.has(entry.name)) {
        item.append(link(entry.name, files.get(entry.name)), ': ', state);
      } else {
        state.classList.add('missing');
        item.append(entry.name, ': ', state);
      }
      items.push({ item, state, entry });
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
    verdict.hidden = written.length > 0 || exitStatus === 1;
    redraw = () => {
      status.textContent = text('exitStatus', exitStatus,
        text(exitStatus >= 0 && exitStatus <= 2 ? `status${exitStatus}` : 'statusOther'));
      for (const gloss of consoleList.querySelectorAll('[data-gloss]')) {
        const meaning = text(gloss.dataset.gloss);
        gloss.textContent = meaning ? ` (“${meaning}”)` : '';
      }
      for (const { state, entry } of items) {
        if (!files.has(entry.name)) {
          state.textContent = `${text('rowMissing')} ${entry.lines.join(' ')}`;
        } else if (entry.read !== null) {
          state.textContent = text('rowShort', files.get(entry.name).length, entry.read);
        } else {
          state.textContent = text('rowFull', files.get(entry.name).length);
        }
      }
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
    const exitStatus = module.ccall('d88cut_run', 'number', ['string'], [imageName]);
    const elapsed = performance.now() - started;
    // What the run wrote: every file of its directory but the image.
    const files = new Map();
    const stat = (name) => FS.stat(`${directory}/${name}`);
    const entries = FS.readdir(directory).filter((entry) => entry !== '.' && entry !== '..');
    for (const entry of entries) {
      if (entry !== imageName && FS.isFile(stat(entry).mode)) {
        files.set(entry, FS.readFile(`${directory}/${entry}`));
      }
    }
    // Nothing of this run stays for the next one.
    for (const entry of entries) {
      FS.unlink(`${directory}/${entry}`);
    }
    FS.chdir('/');
    FS.rmdir(directory);

    const texts = lines.map((line) => ({ stream: line.stream, text: decoder.decode(new Uint8Array(line.bytes)) }));
    show(imageName, exitStatus, elapsed, texts, files);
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
