// Every text that the page itself shows, in English and in Japanese, side
// by side: one table, so that no text can exist in one language only (the
// browser test checks that each entry has both, of the same kind). A text
// with parts that vary is a function of them in both languages. The tool's
// own lines are not here: the page shows them as the tool prints them.
'use strict';
// eslint-disable-next-line no-unused-vars
const D88CUT_TEXTS = {
  otherLanguage: { en: '日本語', ja: 'English' },
  otherLanguageCode: { en: 'ja', ja: 'en' },
  switchLabel: { en: 'Show this page in Japanese', ja: 'このページを英語で表示' },
  intro: {
    en: 'Cuts the five fixed extracts OP, OVER, END, DEMO1 and DEMO2 out of the first disk image of a D88 ' +
        'floppy-disk image file, exactly as the console program d88cut does, with the same code.',
    ja: 'D88 形式のフロッピーディスクイメージファイルから、最初のディスクイメージにある決まった 5 つの部分' +
        '（OP、OVER、END、DEMO1、DEMO2）を切り出します。コンソール版の d88cut と同じコードで動き、結果も同じです。',
  },
  offline: {
    en: 'Nothing leaves this computer: the page works offline and is not allowed to make any network connection.',
    ja: 'ファイルがこのコンピューターの外へ送られることはありません。このページはオフラインで動き、' +
        'ネットワークには一切接続できないようになっています。',
  },
  limit: {
    en: 'Files of up to 2 GiB can be cut here: the page reads the whole file into the browser\'s memory first. ' +
        'For a larger file, use the console program.',
    ja: 'このページで扱えるのは 2 GiB までのファイルです（ファイル全体をいったんブラウザーのメモリーに' +
        '読み込みます）。それより大きいファイルにはコンソール版をお使いください。',
  },
  pick: { en: 'D88 image file (.d88)', ja: 'D88 イメージファイル（.d88）' },
  drop: {
    en: 'Or drop a .d88 file anywhere on this page.',
    ja: 'または、.d88 ファイルをこのページのどこかにドロップしてください。',
  },
  reading: {
    en: (name, percent) => `Reading ${name}: ${percent} % …`,
    ja: (name, percent) => `${name} を読み込んでいます（${percent}%）…`,
  },
  cutting: { en: (name) => `Cutting ${name} …`, ja: (name) => `${name} から切り出しています…` },
  done: { en: (name) => `Done: ${name}.`, ja: (name) => `${name} の処理が完了しました` },
  tooBig: {
    en: (name, size) => `${name} holds ${size} bytes, more than the 2 GiB (2,147,483,648 bytes) that this page ` +
        'can take. Nothing was cut; the console program d88cut cuts it.',
    ja: (name, size) => `${name} は ${size} バイトあり、このページで扱える 2 GiB（2,147,483,648 バイト）を` +
        '超えています。何も切り出していません。コンソール版の d88cut なら切り出せます。',
  },
  unreadable: {
    en: (name, reason) => `${name} could not be read (${reason}). Nothing was cut; pick the file again or ` +
        'another one.',
    ja: (name, reason) => `${name} を読み込めませんでした（${reason}）。何も切り出していません。` +
        'もう一度選ぶか、別のファイルを選んでください。',
  },
  printedBefore: { en: 'What ', ja: '' },
  printedAfter: { en: ' printed', ja: ' の出力' },
  consoleLabel: { en: 'Console output', ja: 'コンソールへの出力' },
  openFailureMeaning: { en: 'The file cannot be opened.', ja: '' },
  exitStatus: {
    en: (status, words) => `Exit status ${status}: ${words}`,
    ja: (status, words) => `終了ステータス ${status}：${words}`,
  },
  status0: { en: 'All five extracts were written in full.', ja: '5 つのファイルをすべて完全に書き出しました。' },
  status1: {
    en: 'The image cannot be opened; nothing was written.',
    ja: 'イメージを開けなかったため、何も書き出していません。',
  },
  status2: {
    en: 'An extract was not written in full, or the image could not be read without an error.',
    ja: '書き出せなかったファイル、または一部しか読み出せなかったファイルがあります。' +
        'あるいは、イメージの読み込み中にエラーが発生しました。',
  },
  statusOther: { en: 'unknown', ja: '不明' },
  extracts: { en: 'Extracts', ja: '切り出し結果' },
  rowFull: { en: (size) => `${size} bytes, written in full`, ja: (size) => `${size} バイト。すべて書き出しました` },
  rowShort: {
    en: (size, read) => `${size} bytes, of which only the first ${read} could be read; the rest is zero`,
    ja: (size, read) => `${size} バイト。読み出せたのは先頭の ${read} バイトだけで、残りは 0 で埋めてあります`,
  },
  rowMissing: { en: 'not written:', ja: '書き出していません：' },
  notAnImage: {
    en: 'None of the five extracts was found: the file does not look like a D88 image that holds them.',
    ja: '切り出す部分が 1 つも見つかりませんでした。目的の D88 イメージではないようです。',
  },
  zip: {
    en: (size, count) => `${size} bytes: the ${count} extracts written, in one ZIP file`,
    ja: (size, count) => `${size} バイト：書き出した ${count} 個のファイルをまとめた ZIP ファイル`,
  },
  licences: { en: 'Licences', ja: 'ライセンス' },
  licencesIntro: {
    en: 'd88cut and the software that this page carries with it are free software under these licences.',
    ja: 'd88cut と、このページに含まれているソフトウェアは、次のライセンスのもとで配布されているフリーソフトウェアです。',
  },
};
