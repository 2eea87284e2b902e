#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-2-Clause
# The Windows program under wine, started from a shell as a user would
# start it, with its standard streams led to files by the shell: wine hands
# such streams on as handles of its own, unlike a Windows parent process,
# so the tests that start the program from a test program do not meet
# them. Then a full disk, which needs a small file system of its own.
#
#   redirections.sh WINDOWS_PROGRAM NATIVE_PROGRAM MAKE_IMAGE
set -euo pipefail
exe=$1 native=$2 make_image=$3
work=$(mktemp -d)
trap 'umount "$work/full" 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$work"
"$make_image" standard img.d88
cp img.d88 original.d88
fail() { echo "redirections: $*" >&2; exit 1; }
clean() { rm -f OP OVER END DEMO1 DEMO2; }
lines=$(printf 'cutting ... %s\n' OP OVER END DEMO1 DEMO2)

# Standard output or standard error on the image: never written, status 2.
for redirection in '>>img.d88' '1<>img.d88' '2>>img.d88'; do
  clean
  status=0
  eval "wine \"\$exe\" img.d88 $redirection" >/dev/null 2>&1 || status=$?
  [ "$status" -eq 2 ] || fail "$redirection: status $status, not 2"
  cmp -s img.d88 original.d88 || fail "$redirection: the image was written"
done

# A log beside the image is written.
clean
wine "$exe" img.d88 >log.txt || fail ">log.txt: status $?"
[ "$(tr -d '\r' <log.txt)" = "$lines" ] || fail ">log.txt: the log is not the five lines"

# Standard output or standard error on an output: that output is refused.
clean
status=0
wine "$exe" img.d88 >OVER 2>err.txt || status=$?
[ "$status" -eq 2 ] || fail ">OVER: status $status, not 2"
[ "$(tr -d '\r' <OVER)" = "$lines" ] || fail ">OVER: OVER holds more than the lines"
[ "$(tr -d '\r' <err.txt)" = "d88cut: OVER: is standard output; not written" ] || fail ">OVER: $(cat err.txt)"
clean
status=0
wine "$exe" img.d88 >/dev/null 2>>OVER || status=$?
[ "$status" -eq 2 ] || fail "2>>OVER: status $status, not 2"
[ "$(tr -d '\r' <OVER)" = "d88cut: OVER: is standard error; not written" ] || fail "2>>OVER: OVER holds $(cat OVER)"
echo "under wine: standard streams on the image or an output are not written; a log is"

# Two outputs that are one file: the later one is refused, the earlier
# stays whole.
"$native" img.d88 >/dev/null
mkdir native-out && mv OP OVER END DEMO1 DEMO2 native-out/
for link in symbolic hard; do
  clean
  if [ "$link" = symbolic ]; then
    ln -s OP OVER
    later=OVER earlier=OP
  else
    echo old >OP
    ln OP DEMO2
    later=DEMO2 earlier=OP
  fi
  status=0
  wine "$exe" img.d88 >/dev/null 2>err.txt || status=$?
  [ "$status" -eq 2 ] || fail "$link link: status $status, not 2"
  [ "$(tr -d '\r' <err.txt)" = "d88cut: $later: is the same file as $earlier; not written" ] ||
    fail "$link link: $(cat err.txt)"
  cmp -s OP native-out/OP || fail "$link link: OP is not OP's extract"
done
clean
echo "under wine: an output that is the same file as an earlier one is refused, and the earlier stays whole"

# An image that is a device, with both logs files: they say what befell
# the run, as they would on a pipe.
for device in NUL AUX.d88; do
  status=0
  wine "$exe" "$device" >out.log 2>err.log || status=$?
  [ "$status" -eq 2 ] || fail "$device: status $status, not 2"
  [ ! -s out.log ] || fail "$device: standard output holds $(cat out.log)"
  first=$(head -n 1 err.log | tr -d '\r')
  [ "$first" = "d88cut: $device: no disk image in the file" ] || fail "$device: $(cat err.log)"
  [ "$(wc -l <err.log)" -eq 6 ] || fail "$device: $(cat err.log)"
done
echo "under wine: an image that is a device leaves logs that are files to say so"

# The open-failure line redirected into a log: the fixed Shift-JIS bytes,
# their line end CR LF as every line of a Windows program's log, and the
# plain line behind it.
status=0
wine "$exe" standrd.d88 2>err.txt || status=$?
[ "$status" -eq 1 ] || fail "a missing image: status $status, not 1"
head -c 31 err.txt | cmp -s - <(printf '\x83\x74\x83\x40\x83\x43\x83\x8B\x82\xF0\x83\x49\x81\x5B\x83\x76\x83\x93\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1.\r\n') ||
  fail "a missing image: the log does not begin with the Shift-JIS line: $(od -c err.txt | head -3)"
tail -n +2 err.txt | tr -d '\r' | grep -q '^d88cut: standrd.d88: cannot open: ' || fail "a missing image: $(cat err.txt)"
echo "under wine: the open-failure line goes into a log as its Shift-JIS bytes"

# Options as people type them.
for help in -h /?; do
  wine "$exe" "$help" >help.txt || fail "$help: status $?"
  head -n 1 help.txt | tr -d '\r' | grep -q '^Usage: .* \[d88file\]$' || fail "$help: $(cat help.txt)"
done
status=0
wine "$exe" --verison >/dev/null 2>err.txt || status=$?
[ "$status" -eq 1 ] || fail "--verison: status $status, not 1"
[ "$(tr -d '\r' <err.txt | head -n 1)" = "d88cut: unrecognized option '--verison'" ] || fail "--verison: $(cat err.txt)"
echo "under wine: -h and /? answer as --help does, and a mistyped option is a usage error"

# The help in the user's language, which wine takes from LANG: a path in
# Windows' form, and the README of that language beside the program.
env -u LC_ALL -u LC_MESSAGES LANG=C.UTF-8 wine "$exe" --help >help.txt || fail "--help: status $?"
tail -n +2 help.txt | tr -d '\r' | diff -u - <(printf '%s\n' \
  'Cuts the five fixed extracts OP, OVER, END, DEMO1 and DEMO2 out of the first' \
  'disk image of a D88 floppy-disk image file into the current directory;' \
  "a file whose name begins with '-' is named as .\\-name." \
  'README.txt beside d88cut.exe tells more.') || fail "--help in English"
env -u LC_ALL -u LC_MESSAGES LANG=ja_JP.UTF-8 wine "$exe" --help >help.txt || fail "--help in Japanese: status $?"
head -n 1 help.txt | tr -d '\r' | grep -q '^使い方: .* \[d88file\]$' || fail "--help in Japanese: $(cat help.txt)"
tail -n +2 help.txt | tr -d '\r' | diff -u - <(printf '%s\n' \
  'D88 形式のフロッピーディスクイメージファイルの最初のディスクイメージから、' \
  '決まった 5 つの部分（OP、OVER、END、DEMO1、DEMO2）を切り出して、' \
  '現在のフォルダーにファイルとして書き出します。' \
  '名前が「-」で始まるファイルは、.\-name のように指定します。' \
  '詳しくは、d88cut.exe と同じフォルダーにある README.ja.txt を参照してください。') || fail "--help in Japanese"
echo "under wine: the help is in the user's language, with Windows' paths"

# A full disk: each extract that does not fit says so with the system's own
# reason, and those left empty are the same as the native program leaves.
mkdir full
if ! mount -t tmpfs -o size=16k tmpfs full 2>/dev/null; then
  echo "no small file system can be mounted here; the full disk is not tried"
  exit 0
fi
(cd full && { "$native" ../img.d88 >/dev/null 2>../native.txt || true; } && ls -l | awk 'NR > 1 {print $5, $9}' >../native-files)
rm -f full/*
(cd full && { wine "$exe" ../img.d88 >/dev/null 2>../wine.txt || true; } &&
  ls -l | awk 'NR > 1 {print $5, $9}' >../wine-files)
diff -u native-files wine-files || fail "the full disk leaves other files under wine"
reason=$(sed -n 's/^d88cut: OVER: write failed: //p' wine.txt | tr -d '\r')
[ -n "$reason" ] && [ "$reason" != "Invalid argument" ] || fail "the full disk: $(cat wine.txt)"
sed "s/: No space left on device\$/: $reason/" native.txt | diff -u - <(tr -d '\r' <wine.txt) ||
  fail "the full disk is told otherwise under wine"
echo "under wine: a full disk is told as \"$reason\" for each extract that does not fit, as natively"
