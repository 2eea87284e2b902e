// The page around the tool: it writes the picked image into the tool's
// in-memory file system, runs the tool's own run on it, and shows what the
// console would show and offers the extracts that the run wrote. Every rule
// of the format and of the run is the tool's; this only shows its results.
'use strict';
(function () {
  // The open-failure message, which the tool writes in Shift-JIS.
  const OPEN_FAILURE = '\u30D5\u30A1\u30A4\u30EB\u3092\u30AA\u30FC\u30D7\u30F3\u3067\u304D\u307E\u305B\u3093.';
  const OPEN_FAILURE_MEANING = 'The file cannot be opened.';
  // The exit statuses, as the manual words them.
  const STATUS_WORDS = {
    0: 'All five extracts were written in full.',
    1: 'The image cannot be opened; nothing was written.',
    2: 'An extract was not written in full, or the image could not be read without an error.',
  };
  const EXTRACT_NAMES = ['OP', 'OVER', 'END', 'DEMO1', 'DEMO2'];
  const ZIP_NAME = 'd88cut-extracts.zip';

  const element = (id) => document.getElementById(id);
  const input = element('image');
  const drop = element('drop');
  const busy = element('busy');
  const result = element('result');
  const consoleList = element('console');
  const status = element('status');
  const downloads = element('downloads');
  const none = element('none');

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
  const tool = createD88cut({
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
  }

  function offer(name, bytes, detail) {
    const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    offered.push(url);
    const item = document.createElement('li');
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    link.textContent = name;
    item.append(link, ` (${bytes.length} bytes${detail})`);
    downloads.append(item);
  }

  function show(imageName, exitStatus, elapsed, extracts) {
    element('image-name').textContent = imageName;
    for (const line of lines) {
      const item = document.createElement('li');
      item.dataset.stream = line.stream;
      const text = document.createElement('span');
      text.className = 'line';
      text.textContent = decoder.decode(new Uint8Array(line.bytes));
      item.append(text);
      if (line.stream === 'err' && text.textContent === OPEN_FAILURE) {
        const gloss = document.createElement('span');
        gloss.className = 'gloss';
        gloss.lang = 'en';
        gloss.textContent = ` (“${OPEN_FAILURE_MEANING}”)`;
        text.lang = 'ja';
        item.append(gloss);
      }
      consoleList.append(item);
    }
    status.dataset.status = String(exitStatus);
    status.dataset.run = String(runs);
    status.dataset.image = imageName;
    status.dataset.elapsedMs = elapsed.toFixed(1);
    status.textContent = `Exit status ${exitStatus}: ${STATUS_WORDS[exitStatus] || 'unknown'}`;
    for (const extract of extracts) {
      offer(extract.name, extract.bytes, '');
    }
    none.hidden = extracts.length > 0;
    if (extracts.length > 0) {
      const files = {};
      for (const extract of extracts) {
        files[extract.name] = extract.bytes;
      }
      offer(ZIP_NAME, fflate.zipSync(files), `, all ${extracts.length} extracts`);
    }
    result.hidden = false;
  }

  async function cut(file) {
    if (!file) {
      return;
    }
    picks += 1;
    const pick = picks;
    const replaced = () => pick !== picks;
    forgetLastRun();
    busy.textContent = `Cutting ${file.name} …`;
    document.body.setAttribute('aria-busy', 'true');
    const bytes = new Uint8Array(await file.arrayBuffer());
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
    // An image named like an extract is kept apart from the extracts.
    const imageName = EXTRACT_NAMES.includes(file.name) ? `${file.name}.d88` : file.name;
    FS.writeFile(imageName, bytes);
    lines = [];
    partial.out = [];
    partial.err = [];
    const started = performance.now();
    const exitStatus = module.ccall('d88cut_run', 'number', ['string'], [imageName]);
    const elapsed = performance.now() - started;
    const extracts = [];
    for (const name of EXTRACT_NAMES) {
      if (FS.analyzePath(name).exists) {
        extracts.push({ name, bytes: FS.readFile(name) });
      }
    }
    // Nothing of this run stays for the next one.
    for (const entry of FS.readdir(directory)) {
      if (entry !== '.' && entry !== '..') {
        FS.unlink(`${directory}/${entry}`);
      }
    }
    FS.chdir('/');
    FS.rmdir(directory);

    show(imageName, exitStatus, elapsed, extracts);
    busy.textContent = `Done: ${imageName}.`;
    document.body.removeAttribute('aria-busy');
    input.value = '';
  }

  input.addEventListener('change', () => cut(input.files[0]));
  drop.addEventListener('dragover', (event) => {
    event.preventDefault();
    drop.classList.add('over');
  });
  drop.addEventListener('dragleave', () => drop.classList.remove('over'));
  drop.addEventListener('drop', (event) => {
    event.preventDefault();
    drop.classList.remove('over');
    cut(event.dataTransfer.files[0]);
  });
})();
