// SPDX-License-Identifier: BSD-2-Clause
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
    // The button's name begins with the word that it shows, each part in
    // its own language.
    const word = document.createElement('span');
    word.lang = text('otherLanguageCode');
    word.textContent = text('otherLanguage');
    const meaning = document.createElement('span');
    meaning.className = 'unseen';
    meaning.textContent = text('switchLabel');
    switcher.replaceChildren(word, meaning);
    redraw();
  }
  switcher.addEventListener('click', () => {
    language = language === 'ja' ? 'en' : 'ja';
    applyLanguage();
  });

  // What the tool writes on standard output and standard error, line by
  // line in the order written. The tool writes each line in one piece, and
  // an image's name may hold a newline of its own, so a line ends with a
  // write that ends in a newline, never at a newline inside one.
  let lines = [];
  const pending = { out: [], err: [] };
  function take(stream, bytes) {
    if (bytes.length === 0) {
      return;
    }
    pending[stream].push(bytes);
    if (bytes[bytes.length - 1] === 10) {
      const whole = new Uint8Array(pending[stream].reduce((sum, part) => sum + part.length, 0));
      let at = 0;
      for (const part of pending[stream].splice(0)) {
        whole.set(part, at);
        at += part.length;
      }
      lines.push({ stream, bytes: whole.subarray(0, whole.length - 1) });
    }
  }
  // Standard output and standard error are devices of the page's own,
  // which see each of the tool's writes whole. Neither is a terminal, as a
  // pipe is not.
  function ownStandardStreams(module) {
    const { FS } = module;
    FS.init(() => null, () => {}, () => {});
    [['out', 1], ['err', 2]].forEach(([stream, descriptor], index) => {
      const device = FS.makedev(80 + index, 0);
      FS.registerDevice(device, {
        open: (opened) => {
          opened.seekable = false;
        },
        close: () => {},
        read: () => 0,
        write: (opened, buffer, offset, length) => {
          take(stream, buffer.slice(offset, offset + length));
          return length;
        },
      });
      FS.mkdev(`/dev/page-${stream}`, 0o222, device);
      // The lowest free descriptor is the one just closed.
      FS.close(FS.getStream(descriptor));
      FS.open(`/dev/page-${stream}`, 1);
    });
  }
  // The tool's WebAssembly, which the page carries as base64 text.
  const wasmBinary = Uint8Array.from(atob(D88CUT_WASM_BASE64), (c) => c.charCodeAt(0));
  const tool = createD88cut({ wasmBinary, preRun: [ownStandardStreams] });

  // The tool's lines are the user's names and the system's words in UTF-8,
  // but for the fixed Japanese line of an image that could not be opened,
  // whose form the run hands back.
  const utf8 = new TextDecoder('utf-8');
  const japaneseLine = { shiftJis: new TextDecoder('shift_jis'), eucJp: new TextDecoder('euc-jp'), utf8 };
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

  // What a row's words add about why its run stopped: the note that the
  // run chose for the tool's line, in the page's words.
  function stopNote(row) {
    switch (row.stopNote) {
      case 'pastAddressLimit':
        return text('rowPastLimit');
      case 'fileEndsBeforeTrack':
        return text('rowFileEndsBeforeTrack', row.stopTrack);
      case 'fileEndsInsideTrack':
        return text('rowFileEndsInsideTrack', row.stopTrack);
      default:
        return '';
    }
  }

  // The words of one row: what became of the extract.
  function rowText(row) {
    switch (row.result) {
      case 'written':
        return text('rowFull', row.size);
      case 'cutShort':
        return text('rowShort', row.size, row.delivered, stopNote(row));
      case 'notFound':
        return text('rowNotFound', row.track, row.sector, stopNote(row));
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

  // Why a run that opened its image cut nothing, where the file itself is
  // the reason: it is empty, too short to hold a disk's header, or holds one
  // and none of the extracts. Which of them the run says; the page knows
  // the size of what it gave the run.
  function verdictOf(outcome, size) {
    if (outcome.noDiskImage) {
      return size === 0 ? 'emptyFile' : 'tooShort';
    }
    return outcome.notAnImage ? 'notAnImage' : '';
  }

  // The image's name as the user gave it, for each file picked, and the
  // name under which the run is given the file: the same, unless the
  // in-memory file system cannot hold it (a path, an empty name, a name of
  // a folder's own entries, one longer than a file system takes), which is
  // then stored under a name of the page's own.
  const STORED_NAME = 'image.d88';
  const UTF8_NAME_LIMIT = 255;
  const storableName = (name) => name !== '' && name !== '.' && name !== '..' && !/[/\0]/.test(name) &&
    new TextEncoder().encode(name).length <= UTF8_NAME_LIMIT;
  // The extracts' ZIP is named after the image, without the extension of
  // the format's files.
  const zipNameOf = (imageName) => `${imageName.replace(/\.(d88|d77|d68|88d)$/i, '')}-extracts.zip`;

  // The run's lines as the console would show them had it been given the
  // user's name: the fixed Japanese line where the run says it wrote one,
  // every other one as UTF-8, and the page's own name of the image, where
  // it stored the file under one, replaced by the user's where the tool
  // names its image, at a line's start.
  function consoleLines(outcome, imageName, storedName) {
    const fixedLine = !outcome.opened && japaneseLine[outcome.japaneseLine];
    let fixedLineTaken = false;
    const subject = `d88cut: ${storedName}: `;
    return lines.map((line) => {
      if (fixedLine && !fixedLineTaken && line.stream === 'err') {
        fixedLineTaken = true;
        return { stream: line.stream, text: fixedLine.decode(line.bytes), japanese: true };
      }
      let shown = utf8.decode(line.bytes);
      if (storedName !== imageName && shown.startsWith(subject)) {
        shown = `d88cut: ${imageName}: ${shown.slice(subject.length)}`;
      }
      return { stream: line.stream, text: shown, japanese: false };
    });
  }

  function show(imageName, outcome, elapsed, texts, files, size) {
    const exitStatus = outcome.status;
    element('image-name').textContent = imageName;
    for (const line of texts) {
      const item = document.createElement('li');
      item.dataset.stream = line.stream;
      const span = document.createElement('span');
      span.className = 'line';
      // The tool's lines are English, but for its fixed Japanese line, which
      // the page glosses.
      span.lang = line.japanese ? 'ja' : 'en';
      span.textContent = line.text;
      item.append(span);
      if (line.japanese) {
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
    const zipName = zipNameOf(imageName);
    let zip = null;
    if (written.length > 0) {
      const contents = {};
      for (const row of written) {
        contents[row.name] = files.get(row.name);
      }
      zip = fflate.zipSync(contents);
    }
    // Each row is its name, a separator and its state, the last two in the
    // page's language.
    const items = [];
    function addRow(item, name, state) {
      const separator = document.createElement('span');
      item.append(name, separator, state);
      items.push({ separator, state });
      downloads.append(item);
    }
    for (const row of rows) {
      const item = document.createElement('li');
      item.dataset.extract = row.name;
      item.dataset.result = row.result;
      const state = document.createElement('span');
      state.className = 'state';
      state.dataset.row = String(rows.indexOf(row));
      if (written.includes(row)) {
        addRow(item, link(row.name, files.get(row.name)), state);
      } else {
        state.classList.add('missing');
        addRow(item, row.name, state);
      }
    }
    let zipState = null;
    if (zip) {
      zipState = document.createElement('span');
      zipState.className = 'state';
      addRow(document.createElement('li'), link(zipName, zip), zipState);
    }
    // A run that opened its image and found nothing at all says why, where
    // it lies in the file.
    const why = outcome.opened ? verdictOf(outcome, size) : '';
    verdict.hidden = why === '';
    verdict.dataset.verdict = why;
    redraw = () => {
      status.textContent = text('exitStatus', exitStatus,
        text(exitStatus >= 0 && exitStatus <= 2 ? `status${exitStatus}` : 'statusOther', rows.length));
      for (const gloss of consoleList.querySelectorAll('[data-gloss]')) {
        const meaning = text(gloss.dataset.gloss);
        gloss.textContent = meaning ? ` (“${meaning}”)` : '';
      }
      for (const { separator, state } of items) {
        separator.textContent = text('nameSeparator');
        state.textContent = state === zipState ? text('zip', zip.length, written.length)
          : rowText(rows[Number(state.dataset.row)]);
      }
      if (why !== '') {
        verdict.textContent = text(why, why === 'notAnImage' ? rows.length : size, outcome.headerSize);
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

    const imageName = file.name;
    try {
      const size = bytes.length;
      const run = runOnce(module, imageName, bytes);
      bytes = null;
      show(imageName, run.outcome, run.elapsed, run.texts, run.files, size);
    } catch (error) {
      // Whatever went wrong, the page is not left busy, and says so.
      forgetLastRun();
      settle(text('failed', imageName, (error && (error.name || error.message)) || String(error)));
      return;
    }
    const doneRedraw = redraw;
    redraw = () => {
      doneRedraw();
      busy.textContent = text('done', imageName);
    };
    settle(text('done', imageName));
  }

  // One run of the tool on the bytes of the image named `imageName`, in a
  // folder of its own that is gone again afterwards: what it printed, did
  // and wrote.
  function runOnce(module, imageName, bytes) {
    runs += 1;
    const directory = `/run${runs}`;
    const { FS } = module;
    FS.mkdir(directory);
    FS.chdir(directory);
    try {
      // The image keeps its own name, as in a console, wherever it can; the
      // tool never writes over it, even when it is named like an extract.
      const storedName = storableName(imageName) ? imageName : STORED_NAME;
      FS.writeFile(storedName, bytes, { canOwn: true });
      lines = [];
      pending.out = [];
      pending.err = [];
      const started = performance.now();
      module.ccall('d88cut_run', 'number', ['string'], [storedName]);
      const elapsed = performance.now() - started;
      const outcome = JSON.parse(module.ccall('d88cut_outcome', 'string', [], []));
      // What the run wrote: the file of each row that it says it wrote.
      const files = new Map();
      for (const row of outcome.rows.filter(offeredRow)) {
        files.set(row.name, FS.readFile(`${directory}/${row.name}`));
      }
      return { outcome, elapsed, files, texts: consoleLines(outcome, imageName, storedName) };
    } finally {
      // Nothing of this run stays for the next one.
      FS.chdir('/');
      for (const entry of FS.readdir(directory).filter((name) => name !== '.' && name !== '..')) {
        FS.unlink(`${directory}/${entry}`);
      }
      FS.rmdir(directory);
    }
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
