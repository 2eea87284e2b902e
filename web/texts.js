// SPDX-License-Identifier: BSD-2-Clause
// Every text that the page itself shows, in English and in Japanese, side
// by side: one table, so that no text can exist in one language only (the
// browser test checks that each entry has both, of the same kind). A text
// with parts that vary is a function of them in both languages. The tool's
// own lines are not here: the page shows them as the tool prints them, and
// words each extract's row itself from what the run hands back.
'use strict';
// A count of bytes with its thousands grouped, as both languages write it.
const d88cutGrouped = (count) => String(count).replace(/\B(?=(\d{3})+(?!\d))/g, ',');
// eslint-disable-next-line no-unused-vars
const D88CUT_TEXTS = {
  otherLanguage: { en: '日本語', ja: 'English' },
  otherLanguageCode: { en: 'ja', ja: 'en' },
  switchLabel: { en: ' (show this page in Japanese)', ja: '（このページを英語で表示）' },
  intro: {
    en: 'Cuts the five fixed extracts OP, OVER, END, DEMO1 and DEMO2 out of the first disk image of a D88 ' +
        'floppy-disk image file, exactly as the console program d88cut does, with the same code.',
    ja: 'D88 形式のフロッピーディスクイメージファイルから、最初のディスクイメージにある決まった 5 つの部分' +
        '（OP、OVER、END、DEMO1、DEMO2）を切り出します。コンソール版の d88cut と同じコードで動き、結果も同じです。',
  },
  offline: {
    en: 'Nothing leaves this computer: the page is not allowed to make any network connection. Saved as a file ' +
        '(d88cut.html), it also works offline.',
    ja: 'ファイルがこのコンピューターの外へ送られることはありません。このページは、ネットワークには一切接続' +
        'できないようになっています。d88cut.html としてファイルに保存しておけば、オフラインでも使えます。',
  },
  limit: {
    en: 'Files of up to 2 GiB can be cut here: the page reads the whole file into the browser\'s memory first. ' +
        'For a larger file, use the console program.',
    ja: 'このページで扱えるのは 2 GiB までのファイルです（ファイル全体をいったんブラウザーのメモリーに' +
        '読み込みます）。それより大きいファイルにはコンソール版をお使いください。',
  },
  pick: { en: 'D88 image file (.d88, .d77, .d68, .88d)', ja: 'D88 イメージファイル（.d88、.d77、.d68、.88d）' },
  chooseFile: { en: 'Choose a file…', ja: 'ファイルを選択…' },
  noFileChosen: { en: 'No file chosen', ja: 'ファイルが選択されていません' },
  downloadHint: {
    en: 'Click a file\'s name to download it.',
    ja: 'ファイル名をクリックするとダウンロードできます。',
  },
  drop: {
    en: 'Or drop the file anywhere on this page.',
    ja: 'または、ファイルをこのページのどこかにドロップしてください。',
  },
  reading: {
    en: (name, percent) => `Reading ${name}: ${percent} % …`,
    ja: (name, percent) => `${name} を読み込んでいます（${percent}%）…`,
  },
  cutting: { en: (name) => `Cutting ${name} …`, ja: (name) => `${name} から切り出しています…` },
  done: { en: (name) => `Done: ${name}.`, ja: (name) => `${name} の処理が終わりました。` },
  tooBig: {
    en: (name, size) => `${name} holds ${d88cutGrouped(size)} bytes, more than the 2 GiB (2,147,483,648 bytes) ` +
        'that this page can take. Nothing was cut; the console program d88cut cuts it.',
    ja: (name, size) => `${name} は ${d88cutGrouped(size)} バイトあり、このページで扱える 2 GiB` +
        '（2,147,483,648 バイト）を超えています。何も切り出していません。コンソール版の d88cut なら切り出せます。',
  },
  unreadable: {
    en: (name, reason) => `${name} could not be read (${reason}). Nothing was cut; pick the file again or ` +
        'another one.',
    ja: (name, reason) => `${name} を読み込めませんでした（${reason}）。何も切り出していません。` +
        'もう一度選ぶか、別のファイルを選んでください。',
  },
  failed: {
    en: (name, reason) => `${name} could not be cut: the page met an error (${reason}). Nothing is offered; ` +
        'pick the file again or another one.',
    ja: (name, reason) => `${name} を処理できませんでした。ページでエラーが発生しました（${reason}）。` +
        'ダウンロードできるファイルはありません。もう一度選ぶか、別のファイルを選んでください。',
  },
  printedBefore: { en: 'What ', ja: '' },
  printedAfter: { en: ' printed', ja: ' の出力' },
  consoleLabel: { en: 'Console output', ja: 'コンソールへの出力' },
  openFailureMeaning: { en: 'The file cannot be opened.', ja: '' },
  exitStatus: {
    en: (status, words) => `Exit status ${status}: ${words}`,
    ja: (status, words) => `終了ステータス ${status}：${words}`,
  },
  status0: {
    en: (count) => `All ${count} extracts were written in full.`,
    ja: (count) => `${count} つのファイルをすべて完全に書き出しました。`,
  },
  status1: {
    en: 'The image cannot be opened; nothing was written.',
    ja: 'イメージを開けなかったため、何も書き出していません。',
  },
  status2: {
    en: 'An extract was not written in full, or the image could not be read without an error.',
    ja: '書き出せなかったファイルか一部しか読み出せなかったファイルがあるか、イメージの読み込み中にエラーが' +
        '発生しました。',
  },
  statusOther: { en: 'unknown', ja: '不明' },
  extracts: { en: 'Extracts', ja: '切り出し結果' },
  // Between an extract's name and what became of it.
  nameSeparator: { en: ': ', ja: '：' },
  rowFull: {
    en: (size) => `${d88cutGrouped(size)} bytes, written in full`,
    ja: (size) => `${d88cutGrouped(size)} バイト（すべて書き出しました）`,
  },
  // `note` is why the run stopped, where that helps: rowPastLimit,
  // rowFileEndsBeforeTrack or rowFileEndsInsideTrack; or empty.
  rowShort: {
    en: (size, read, note) => `${d88cutGrouped(size)} bytes, of which only the first ${d88cutGrouped(read)} ` +
        `could be read${note}; the rest is zero`,
    ja: (size, read, note) => `${d88cutGrouped(size)} バイト（読み出せたのは先頭の ${d88cutGrouped(read)} ` +
        `バイトだけで、残りは 0 で埋めてあります${note}）`,
  },
  rowNotFound: {
    en: (track, sector, note) => `not written: its first sector (track ${track}, sector ${sector}) is not on ` +
        `the disk${note}`,
    ja: (track, sector, note) => `書き出していません（最初のセクターであるトラック通し番号 ${track} のセクター ` +
        `${sector} がディスクにありません${note}）`,
  },
  rowPastLimit: {
    en: ' (past the 2 GiB that the reader addresses)',
    ja: '。2 GiB を超える位置は読み取れません',
  },
  // The image file is cut short: it ends before the track at which the run
  // stopped, or inside it.
  rowFileEndsBeforeTrack: {
    en: (track) => ` (the file ends before track ${track})`,
    ja: (track) => `。ファイルはトラック通し番号 ${track} より前で終わっています`,
  },
  rowFileEndsInsideTrack: {
    en: (track) => ` (the file ends inside track ${track})`,
    ja: (track) => `。ファイルはトラック通し番号 ${track} の途中で終わっています`,
  },
  rowNotCreated: {
    en: (reason) => `not written: the file could not be created (${reason})`,
    ja: (reason) => `書き出していません（ファイルを作成できませんでした：${reason}）`,
  },
  rowWriteFailed: {
    en: (reason) => `not written in full: writing the file failed (${reason})`,
    ja: (reason) => `完全には書き出せていません（ファイルへの書き込みに失敗しました：${reason}）`,
  },
  rowCloseFailed: {
    en: (reason) => `perhaps not written in full: closing the file failed (${reason})`,
    ja: (reason) => `完全に書き出せたかどうかわかりません（ファイルを閉じるときに失敗しました：${reason}）`,
  },
  rowIsTheImage: {
    en: 'not written: this name is the image file itself, which is never written over',
    ja: '書き出していません（この名前のファイルはイメージファイルそのものなので、上書きしません）',
  },
  rowIsAConsoleStream: {
    en: 'not written: this file is where the console\'s output goes',
    ja: '書き出していません（このファイルはコンソールへの出力の行き先です）',
  },
  rowSameAsEarlier: {
    en: (earlier) => `not written: it is the same file as ${earlier}`,
    ja: (earlier) => `書き出していません（${earlier} と同じファイルです）`,
  },
  rowMayBeEarlier: {
    en: (earlier, reason) => `not written: it cannot be told apart from ${earlier} (${reason})`,
    ja: (earlier, reason) => `書き出していません（${earlier} と同じファイルかどうかを確かめられません：${reason}）`,
  },
  // The system's reasons that the page words itself, by their errno names;
  // any other is shown as the tool has it.
  reasons: {
    en: {
      ENOSPC: 'No space left on device', EIO: 'I/O error', EACCES: 'Permission denied',
      EPERM: 'Operation not permitted', EISDIR: 'Is a directory', ENOENT: 'No such file or directory',
      ENOTDIR: 'Not a directory', EROFS: 'Read-only file system', EFBIG: 'File too large',
      ENOMEM: 'Out of memory', EMFILE: 'Too many open files',
    },
    ja: {
      ENOSPC: '空き容量がありません', EIO: '入出力エラー', EACCES: 'アクセス権がありません',
      EPERM: '許可されていない操作です', EISDIR: 'フォルダーです', ENOENT: 'ファイルまたはフォルダーがありません',
      ENOTDIR: 'フォルダーではありません', EROFS: '読み取り専用のファイルシステムです', EFBIG: 'ファイルが大きすぎます',
      ENOMEM: 'メモリーが足りません', EMFILE: '開いているファイルが多すぎます',
    },
  },
  // Why a run found nothing: the file is empty, too short for a disk's
  // header, or holds one and none of the extracts. Each is given the
  // count of extracts or the file's size, and a disk header's size.
  emptyFile: {
    en: () => 'The file is empty: it holds no disk image, so nothing was cut.',
    ja: () => 'このファイルは空（0 バイト）です。ディスクイメージが入っていないので、何も切り出していません。',
  },
  tooShort: {
    en: (size, header) => `The file holds only ${d88cutGrouped(size)} bytes, fewer than the ${header} bytes of a ` +
        'D88 disk header: it holds no disk image, so nothing was cut.',
    ja: (size, header) => `このファイルは ${d88cutGrouped(size)} バイトしかなく、D88 のディスクヘッダー` +
        `（${header} バイト）にも足りません。ディスクイメージが入っていないので、何も切り出していません。`,
  },
  notAnImage: {
    en: (count) => `None of the ${count} extracts was found: the file does not look like a D88 image that holds them.`,
    ja: (count) => `切り出す ${count} つの部分がどれも見つかりませんでした。このファイルは目的の D88 イメージではない` +
        'ようです。',
  },
  zip: {
    en: (size, count) => `the ${count} extracts written, in one ZIP file (${d88cutGrouped(size)} bytes)`,
    ja: (size, count) => `書き出した ${count} つのファイルをまとめた ZIP ファイル（${d88cutGrouped(size)} バイト）`,
  },
  licences: { en: 'Licences', ja: 'ライセンス' },
  licencesIntro: {
    en: 'd88cut and the software that this page carries with it are free software under these licences.',
    ja: 'd88cut と、このページに含まれているソフトウェアは、次のライセンスのもとで配布されているフリーソフトウェアです。',
  },
};
