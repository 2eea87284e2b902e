#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-2-Clause
# Checks that the manual pages say every message word for word, as mandoc
# and groff render them: a macro name at the start of a quoted message (mdoc
# takes a leading "No" for its macro and drops the word) or any other lost
# or changed word makes the check fail.
#
#   man/check-messages.sh [LIST ...]
#
# Each LIST is a plain text file of one message per line, as the reader
# finds it in the rendered page: the parts that vary are written as the
# pages write them (NAME, IMAGE, REASON, N and so on). Empty lines are
# skipped. The tool's own list comes from the program d88cut_messages of a
# build (build/driver/d88cut_messages), which prints every message the tool
# can print; man/reasons.txt holds the system's reasons that the pages
# quote. Without a LIST: man/reasons.txt.
#
# Two pages are checked. The English page, man/d88cut.1, must read the same
# in any locale, so it holds nothing beyond ASCII, not even as an escape:
# it gives the Japanese lines by their reading and meaning, and every
# message of plain ASCII must be in it. The Japanese page, man/ja/d88cut.1,
# must hold every message, in Japanese or English, as the tool prints it.
#
# The English page is rendered three times: mandoc -Tascii, mandoc -Tutf8
# and groff -mandoc -Tutf8; the Japanese one by the two UTF-8 renderers,
# groff through preconv as man does. Each rendering is at the usual width
# and passed through col -b. The lines are then joined (a line that ends in
# a hyphen without a space), runs of white space made one space, and
# typographic quotes, hyphens and minus signs made plain ASCII; the
# messages are normalised alike. groff is told not to hyphenate, so that
# every hyphen at a line's end is one of the text's own; mandoc never
# hyphenates, and neither breaks a line but at a space.
#
# Needs mandoc, groff and col (bsdextrautils). Exit status 0 when every
# message was found in every rendering, 1 when one was not or the English
# page holds more than ASCII, 2 on misuse.
set -euo pipefail
export LC_ALL=C.UTF-8
here=$(cd "$(dirname "$0")" && pwd)

english=$here/d88cut.1
japanese=$here/ja/d88cut.1
case "${1:-}" in
-*) echo "usage: $0 [LIST ...]" >&2; exit 2 ;;
esac
if [ $# -eq 0 ]; then
  set -- "$here/reasons.txt"
fi
for tool in mandoc groff col; do
  command -v "$tool" >/dev/null || { echo "$0: $tool is needed" >&2; exit 2; }
done
for file in "$english" "$japanese" "$@"; do
  [ -r "$file" ] || { echo "$0: cannot read $file" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The typographic forms that renderers give plain characters, made plain:
# no-break space, hyphen, non-breaking hyphen, en dash, minus sign, single
# and double quotation marks, grave accent.
plain() {
  sed -e 's/\xc2\xa0/ /g' \
      -e 's/\xe2\x80\x90/-/g; s/\xe2\x80\x91/-/g; s/\xe2\x80\x93/-/g; s/\xe2\x88\x92/-/g' \
      -e "s/\xe2\x80\x98/'/g; s/\xe2\x80\x99/'/g; s/\`/'/g" \
      -e 's/\xe2\x80\x9c/"/g; s/\xe2\x80\x9d/"/g'
}

# One line of text: the lines joined, white space made single spaces.
joined() {
  awk '
    { sub(/^[ \t]+/, ""); sub(/[ \t]+$/, "") }
    $0 == "" { next }
    { text = text (text == "" || text ~ /-$/ ? "" : " ") $0 }
    END { gsub(/[ \t]+/, " ", text); print text }'
}

# Renders PAGE as NAME in each of the given renderers, one line of text each.
# groff: no hyphenation, by the register of groff 1.23 and, for groff
# 1.22's mdoc, which sets its own flags when it loads, by resetting them
# after the page's .Dd.
render() {
  local page=$1 name=$2 rendering
  shift 2
  sed '/^\.Dd/a .nr doc-hyphen-flags 0' "$page" >"$work/$name.groff"
  for rendering in "$@"; do
    case $rendering in
    mandoc-ascii) mandoc -Tascii "$page" ;;
    mandoc-utf8) mandoc -Tutf8 "$page" ;;
    groff-utf8) groff -k -mandoc -Tutf8 -Wbreak -P-c -rHY=0 "$work/$name.groff" ;;
    esac | col -b | plain | joined >"$work/$name-$rendering"
  done
}

failed=0
# Nothing beyond ASCII in the English page, as a byte or as a \[u...] escape.
if LC_ALL=C grep -n -e '[^ -~]' -e '\\\[u[0-9A-Fa-f]' "$english" >&2; then
  echo "${english##*/}: the English page holds text beyond ASCII (above), which a C or POSIX locale cannot show" >&2
  failed=1
fi
render "$english" english mandoc-ascii mandoc-utf8 groff-utf8
render "$japanese" japanese mandoc-utf8 groff-utf8

checked=0
missing=0
for list in "$@"; do
  while IFS= read -r message || [ -n "$message" ]; do
    message=${message%$'\r'}
    [ -n "$message" ] || continue
    wanted=$(printf '%s\n' "$message" | plain | joined)
    renderings="japanese-mandoc-utf8 japanese-groff-utf8"
    if LC_ALL=C grep -q '^[ -~]*$' <<<"$wanted"; then
      renderings="english-mandoc-ascii english-mandoc-utf8 english-groff-utf8 $renderings"
    fi
    for rendering in $renderings; do
      if ! grep -qF -e "$wanted" "$work/$rendering"; then
        printf '%s: not in the %s page as %s renders it: %s\n' "${list##*/}" "${rendering%%-*}" "${rendering#*-}" "$message" >&2
        missing=$((missing + 1))
      fi
    done
    checked=$((checked + 1))
  done <"$list"
done

if [ "$missing" -ne 0 ]; then
  echo "$missing of the checks of $checked messages failed: the pages do not say them word for word" >&2
  exit 1
fi
[ "$failed" -eq 0 ] || exit 1
echo "all $checked messages are in ja/d88cut.1 word for word, and those in ASCII in d88cut.1, as mandoc (ASCII, UTF-8) and groff (UTF-8) render them; d88cut.1 is plain ASCII"
